#pragma once
// Paths of the settings as this system names them, for settings brought from Windows.
#include "platform/ports/WinePaths.h"
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vandrel {

// A drive letter, a colon and a backslash: C:\Games\NFK\nfk.exe.
bool isWindowsFormPath(const std::string& path);

// Off Windows a path in Windows form goes through Wine's drive mapping, which answers later;
// any other path is the path itself. CP1251 bytes.
class LocalPaths {
  public:
    enum class Mapping { Known, Waiting, Unmapped };

    explicit LocalPaths(WinePathsPort& wine) : wine_(wine) {}

    // What is known of the path's local name. Wine is asked for a Windows-form path not asked
    // before; while its answer is Waiting, `then` (when given) runs once it is in.
    Mapping mapping(const std::string& path, std::function<void()> then = {});
    // The local name once Known; nothing while waiting or when Wine could not map the path.
    std::optional<std::string> known(const std::string& path) const;
    // A path Wine could not map is asked again at its next mapping (Wine may have been set up
    // since, or its first start took too long).
    void retry(const std::string& path);

  private:
    struct Entry {
        bool answered = false;
        std::optional<std::string> local;
        std::vector<std::function<void()>> waiting;
    };

    WinePathsPort& wine_;
    // The settings hold only a few paths; each answer is kept for the run.
    std::map<std::string, Entry> mapped_;
};

} // namespace vandrel
