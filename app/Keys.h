#pragma once
// The keyboard shortcuts of the main window and its address box.
#include "app/Launch.h"
#include "core/State.h"
#include "net/Ports.h"
#include <cstdint>

namespace vandrel {

// Windows virtual-key codes: the program's shortcuts are defined in them.
constexpr uint16_t kVkC = 67;
constexpr uint16_t kVkR = 82;
constexpr uint16_t kVkNumpad3 = 99;
constexpr uint16_t kVkF3 = 114;

// Ctrl+C or Ctrl+numpad 3 copies; Ctrl+R or Ctrl+F3 refreshes while both gates are open.
// Only Ctrl is looked at; Shift or Alt held with it do not matter.
void FormKeyDown(uint16_t key, bool ctrl, const State& state, Launch& launch, Refresher& refresher);

} // namespace vandrel
