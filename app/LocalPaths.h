#pragma once
// Paths of the settings as this system names them, for settings brought from Windows.
#include "platform/ports/WinePaths.h"
#include <map>
#include <optional>
#include <string>

namespace vandrel {

// A drive letter, a colon and a backslash: C:\Games\NFK\nfk.exe.
bool isWindowsFormPath(const std::string& path);

class LocalPaths {
  public:
    explicit LocalPaths(WinePathsPort& wine) : wine_(wine) {}

    // Off Windows a path in Windows form goes through Wine's drive mapping (nothing when it
    // cannot be mapped); any other path is the path itself. CP1251 bytes.
    std::optional<std::string> local(const std::string& path);
    // As `local`, without asking Wine: a Windows-form path not mapped before gives nothing.
    std::optional<std::string> known(const std::string& path) const;

  private:
    WinePathsPort& wine_;
    // Asking Wine takes a process start; the settings hold only a few paths.
    std::map<std::string, std::optional<std::string>> mapped_;
};

} // namespace vandrel
