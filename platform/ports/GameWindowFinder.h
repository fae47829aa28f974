#pragma once
#include <string>

namespace vandrel {

// Tells whether the game runs: by its top-level window where the desktop lists windows,
// else by a running process of its executable.
class GameWindowFinder {
  public:
    virtual ~GameWindowFinder() = default;
    // caption: the window title to match exactly; executable: the game's path (CP1251 bytes).
    virtual bool gameRunning(const std::string& caption, const std::string& executable) = 0;
};

} // namespace vandrel
