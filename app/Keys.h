#pragma once
// The keyboard shortcuts of the main window and its address box.
#include "app/Launch.h"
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
class Keys {
  public:
    Keys(Launch& launch, Refresher& refresher) : launch_(launch), refresher_(refresher) {}
    void FormKeyDown(uint16_t key, bool ctrl);

  private:
    Launch& launch_;
    Refresher& refresher_;
};

} // namespace vandrel
