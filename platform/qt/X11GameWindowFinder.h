#pragma once
#include "platform/ports/GameWindowFinder.h"
#include <string>

namespace vandrel {

// Finds the game by a top-level X11 window with the caption (what Wine shows of the game);
// without an X display (Wayland without XWayland, a headless run) by its running process.
class X11GameWindowFinder : public GameWindowFinder {
  public:
    X11GameWindowFinder() = default;
    ~X11GameWindowFinder() override;
    X11GameWindowFinder(const X11GameWindowFinder&) = delete;
    X11GameWindowFinder& operator=(const X11GameWindowFinder&) = delete;

    bool gameRunning(const std::string& caption, const std::string& executable) override;
    // True when an X display could be opened and windows are looked at.
    bool usesWindows() const { return display() != nullptr; }

  private:
    // Opened at the first question: start-up needs no second X connection.
    void* display() const;
    bool windowExists(const std::string& caption);

    mutable bool opened_ = false;
    // Display*, kept out of this header so Xlib's macros stay out of Qt code.
    mutable void* display_ = nullptr;
};

} // namespace vandrel
