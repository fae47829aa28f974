#pragma once
#include <string>

namespace vandrel {

// Opens a web or mail link with the desktop's handler for it; the outcome is not reported.
class LinkOpenerPort {
  public:
    virtual ~LinkOpenerPort() = default;
    virtual void openLink(const std::string& link) = 0;
};

} // namespace vandrel
