#pragma once
#include <optional>
#include <string>

namespace vandrel {

// Wine's drive mapping: where a Windows path (C:\Games\nfk.exe) is on this system.
class WinePathsPort {
  public:
    virtual ~WinePathsPort() = default;
    // CP1251 bytes in and out; nothing when Wine is not installed or cannot map the path.
    virtual std::optional<std::string> unixPath(const std::string& windowsPath) = 0;
};

} // namespace vandrel
