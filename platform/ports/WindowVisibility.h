#pragma once

namespace vandrel {

// What the tray does to the main window.
class WindowVisibility {
  public:
    virtual ~WindowVisibility() = default;
    // Out of the minimised state, visible, and in the foreground.
    virtual void showMainWindow() = 0;
    // Invisible, without a taskbar button.
    virtual void hideMainWindow() = 0;
};

} // namespace vandrel
