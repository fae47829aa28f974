#pragma once
#include "app/TablePorts.h"
#include "net/Ports.h"
#include <functional>

namespace vandrel {

// The server log and the web status script until their writers exist: nothing is written;
// the "Save logs" box is asked through logsTicked.
class InertOutputs : public OutputPort, public WebScriptPort {
  public:
    explicit InertOutputs(std::function<bool()> logsTicked) : logsTicked_(std::move(logsTicked)) {}

    bool logsTicked() override { return logsTicked_(); }
    void AppendServerLog(const TServ&) override {}
    void WriteWebScriptOff() override {}

    void begin(int, int) override {}
    void row(const std::string&, const std::string&) override {}
    void end() override {}
    void noServers() override {}
    bool writing() override { return false; }

  private:
    std::function<bool()> logsTicked_;
};

} // namespace vandrel
