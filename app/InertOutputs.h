#pragma once
#include "app/TablePorts.h"
#include "net/Ports.h"

namespace vandrel {

// The server log and the web status script until their writers and the Setup dialog's
// "Save logs" box exist: the box counts as unticked and nothing is written.
class InertOutputs : public OutputPort, public WebScriptPort {
  public:
    bool logsTicked() override { return false; }
    void AppendServerLog(const TServ&) override {}
    void WriteWebScriptOff() override {}

    void begin(int, int) override {}
    void row(const std::string&, const std::string&) override {}
    void end() override {}
    void noServers() override {}
    bool writing() override { return false; }
};

} // namespace vandrel
