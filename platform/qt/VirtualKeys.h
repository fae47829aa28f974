#pragma once
#include <QKeyEvent>
#include <cstdint>

namespace vandrel {

// The Windows virtual-key code of a Qt key: letters, digits, numeric keypad digits and
// function keys; the Russian letters give the code of the Latin key they share. 0 for the rest.
uint16_t virtualKeyCode(int qtKey, Qt::KeyboardModifiers modifiers);
inline uint16_t virtualKeyCode(const QKeyEvent& event) {
    return virtualKeyCode(event.key(), event.modifiers());
}
inline bool ctrlHeld(const QKeyEvent& event) {
    return event.modifiers().testFlag(Qt::ControlModifier);
}

} // namespace vandrel
