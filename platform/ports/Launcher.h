#pragma once
#include <string>
#include <vector>

namespace vandrel {

// Starts a program without a shell and without waiting for it. Texts are CP1251 bytes.
class LauncherPort {
  public:
    virtual ~LauncherPort() = default;
    // An empty working folder keeps the current one. A failed start is not reported.
    virtual void startDetached(const std::string& program, const std::vector<std::string>& args,
                               const std::string& workingFolder) = 0;
};

} // namespace vandrel
