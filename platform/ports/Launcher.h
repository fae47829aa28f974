#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vandrel {

// Starts a program without a shell and without waiting for it. Texts are CP1251 bytes.
class LauncherPort {
  public:
    virtual ~LauncherPort() = default;
    // An empty working folder keeps the current one. The started process's id; nothing when
    // it could not be started (which is not reported otherwise).
    virtual std::optional<int64_t> startDetached(const std::string& program,
                                                 const std::vector<std::string>& args,
                                                 const std::string& workingFolder) = 0;
    // Whether the process of that id still runs.
    virtual bool running(int64_t processId) = 0;
};

} // namespace vandrel
