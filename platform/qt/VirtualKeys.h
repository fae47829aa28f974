#pragma once
#include <QKeyEvent>
#include <cstdint>

namespace vandrel {

// The Windows virtual-key code of a Qt key: letters, digits, numeric keypad digits, function
// keys, the arrows, Page Up and Down, Home, End, Enter and the Menu key; the Russian letters
// give the code of the Latin key they share. 0 for the rest.
uint16_t virtualKeyCode(int qtKey, Qt::KeyboardModifiers modifiers);
inline uint16_t virtualKeyCode(const QKeyEvent& event) {
    return virtualKeyCode(event.key(), event.modifiers());
}
inline bool ctrlHeld(const QKeyEvent& event) {
    return event.modifiers().testFlag(Qt::ControlModifier);
}
inline bool shiftHeld(const QKeyEvent& event) {
    return event.modifiers().testFlag(Qt::ShiftModifier);
}

} // namespace vandrel
