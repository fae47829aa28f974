#pragma once
#include "app/TablePorts.h"
#include "net/Ports.h"

namespace vandrel {

// The server log, the web status script and the new-server notice until their writers, the
// Setup dialog's "Save logs" box and the sound exist: the box counts as unticked and nothing
// is written, played or shown.
class InertOutputs : public OutputPort, public WebScriptPort, public NotificationPort {
  public:
    bool logsTicked() override { return false; }
    void AppendServerLog(const TServ&) override {}
    void WriteWebScriptOff() override {}

    void begin(int, int) override {}
    void row(const std::string&, const std::string&) override {}
    void end() override {}
    void noServers() override {}
    bool writing() override { return false; }

    bool showMessageTicked() override { return false; }
    void playSound() override {}
    void balloon(const std::string&, const std::string&) override {}
};

} // namespace vandrel
