#pragma once
#include "platform/ports/LinkOpener.h"

namespace vandrel {

// Links through QDesktopServices (xdg-open on Linux, the shell on Windows).
class DesktopLinks : public LinkOpenerPort {
  public:
    void openLink(const std::string& link) override;
};

} // namespace vandrel
