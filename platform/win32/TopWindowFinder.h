#pragma once
#include "platform/ports/GameWindowFinder.h"

namespace vandrel {

// Finds the game by its main window, as the original platform does: a top-level window of the
// class "Tmainform" with the caption, both matched exactly through the 8-bit (ANSI) calls.
class TopWindowFinder : public GameWindowFinder {
  public:
    static constexpr const char* kClass = "Tmainform";
    bool gameRunning(const std::string& caption, const std::string& executable) override;
};

} // namespace vandrel
