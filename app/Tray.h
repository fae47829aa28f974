#pragma once
#include "core/State.h"
#include "platform/ports/WindowVisibility.h"

namespace vandrel {

// Any button pressed on the tray icon: show the window when the tray hid it, else hide it.
void TrayIconMouseDown(State& state, WindowVisibility& window);

} // namespace vandrel
