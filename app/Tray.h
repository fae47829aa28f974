#pragma once
#include "platform/ports/WindowVisibility.h"

namespace vandrel {

// The tray icon's toggle: any button shows the window when the tray hid it, else hides it.
class TrayToggle {
  public:
    explicit TrayToggle(WindowVisibility& window) : window_(window) {}
    void trayIconMouseDown();
    // Shown and in front, wherever it was (a second start asks for it).
    void show();
    bool hidden() const { return hidden_; }
    // Start-up: the window is shown.
    void reset() { hidden_ = false; }

  private:
    WindowVisibility& window_;
    bool hidden_ = false;
};

} // namespace vandrel
