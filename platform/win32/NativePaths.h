#pragma once
#include "platform/ports/WinePaths.h"

namespace vandrel {

// Windows names its paths itself: LocalPaths never asks for a mapping there, and this one,
// which would have nothing to map, answers nobody.
class NativePaths : public WinePathsPort {
  public:
    void unixPath(const std::string&, Answer) override {}
};

} // namespace vandrel
