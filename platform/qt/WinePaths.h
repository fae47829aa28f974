#pragma once
#include "platform/ports/WinePaths.h"
#include <QString>

namespace vandrel {

// Asks `winepath -u`, waiting at most a few seconds (its first run may start Wine's server).
class WinePaths : public WinePathsPort {
  public:
    // `winepath`: its path, empty when Wine is not installed.
    explicit WinePaths(QString winepath);
    // The one on PATH.
    WinePaths();

    std::optional<std::string> unixPath(const std::string& windowsPath) override;

  private:
    QString winepath_;
};

} // namespace vandrel
