#pragma once
#include "platform/ports/GameWindowFinder.h"
#include <string>

namespace vandrel {

// Finds the game by a top-level X11 window with the caption (what Wine shows of the game);
// without an X display (Wayland without XWayland, a headless run) by its running process.
class X11GameWindowFinder : public GameWindowFinder {
  public:
    X11GameWindowFinder();
    ~X11GameWindowFinder() override;
    X11GameWindowFinder(const X11GameWindowFinder&) = delete;
    X11GameWindowFinder& operator=(const X11GameWindowFinder&) = delete;

    bool gameRunning(const std::string& caption, const std::string& executable) override;
    // True when an X display could be opened and windows are looked at.
    bool usesWindows() const { return display_ != nullptr; }

  private:
    bool windowExists(const std::string& caption);

    void* display_; // Display*, kept out of this header so Xlib's macros stay out of Qt code
};

} // namespace vandrel
