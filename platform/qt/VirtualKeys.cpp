/*
 * Turns Qt keys into Windows key codes: by offset where both sides number the keys consecutively,
 * by table for the Russian capitals, and by a switch for the rest.
 */
#include "platform/qt/VirtualKeys.h"
#include "core/VirtualKeyCodes.h"
#include <array>

namespace vandrel {

namespace {
// The Russian (JCUKEN) layout: the Latin key of each capital letter from U+0410 to U+042F,
// 0 for the letters on punctuation keys.
constexpr std::array<char, 32> kCyrillicKeys{'F', 0,   'D', 'U', 'L', 'T', 0,   'P', 'B', 'Q', 'R',
                                             'K', 'V', 'Y', 'J', 'G', 'H', 'C', 'N', 'E', 'A', 0,
                                             'W', 'X', 'I', 'O', 0,   'S', 'M', 0,   0,   'Z'};
} // namespace

uint16_t virtualKeyCode(int qtKey, Qt::KeyboardModifiers modifiers) {
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) {
        const int digit = qtKey - Qt::Key_0;
        // Qt gives both kinds of digit key the same value, so only the modifier tells them apart:
        // Key_5 gives '5', or kVkNumpad0 + 5 from the keypad.
        return uint16_t(modifiers.testFlag(Qt::KeypadModifier) ? kVkNumpad0 + digit : '0' + digit);
    }
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return uint16_t(qtKey);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return uint16_t(kVkF1 + (qtKey - Qt::Key_F1));
    // U+0424 is at index 0x14 (20) and gives 'A'; a 0 in the table means the same as no code.
    if (qtKey >= 0x410 && qtKey <= 0x42F) return uint16_t(kCyrillicKeys[qtKey - 0x410]);
    switch (qtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return kVkReturn;
    case Qt::Key_PageUp:
        return kVkPrior;
    case Qt::Key_PageDown:
        return kVkNext;
    case Qt::Key_End:
        return kVkEnd;
    case Qt::Key_Home:
        return kVkHome;
    case Qt::Key_Up:
        return kVkUp;
    case Qt::Key_Down:
        return kVkDown;
    case Qt::Key_Menu:
        return kVkApps;
    default:
        return 0;
    }
}

} // namespace vandrel
