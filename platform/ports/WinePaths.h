#pragma once
#include <functional>
#include <optional>
#include <string>

namespace vandrel {

// Wine's drive mapping: where a Windows path (C:\Games\nfk.exe) is on this system.
class WinePathsPort {
  public:
    // The path as this system names it; nothing when Wine is not installed or cannot map it.
    using Answer = std::function<void(std::optional<std::string> unixPath)>;

    virtual ~WinePathsPort() = default;
    // CP1251 bytes in and out. Wine can take seconds to answer (its first run starts its server),
    // so `answer` runs later on the caller's thread, never within this call.
    virtual void unixPath(const std::string& windowsPath, Answer answer) = 0;
};

} // namespace vandrel
