#pragma once
#include "app/TablePorts.h"

namespace vandrel {

// The new-server notice until the tray exists: nothing is shown.
class InertOutputs : public NotificationPort {
  public:
    bool showMessageTicked() override { return false; }
    void playSound() override {}
    void balloon(const std::string&, const std::string&) override {}
};

} // namespace vandrel
