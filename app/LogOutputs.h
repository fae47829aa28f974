#pragma once
// The server log and the web status script as the network layer and the table call them.
#include "app/TablePorts.h"
#include "core/State.h"
#include "net/Ports.h"
#include "settings/ServerLog.h"
#include "settings/WebScript.h"
#include <functional>
#include <utility>

namespace vandrel {

// "Save logs" as the Setup dialog's box shows it at this moment.
class BoxLogsGate : public LogsGate {
  public:
    explicit BoxLogsGate(std::function<bool()> ticked) : ticked_(std::move(ticked)) {}
    bool logsTicked() override { return ticked_(); }

  private:
    std::function<bool()> ticked_;
};

class LogOutputs : public OutputPort, public WebScriptPort {
  public:
    struct Deps {
        LogsGate& gate;
        const std::string& logsDir;
        WallClock& clock;
        MessageBoxPort& box;   // modal, for the log's creation failure
        NoticeBoxPort& notice; // for a web status script that cannot be written
    };
    explicit LogOutputs(Deps d)
        : gate_(d.gate), log_({d.gate, d.logsDir, d.clock, d.box}),
          web_({d.gate, d.logsDir, d.notice}) {}

    bool logsTicked() override { return gate_.logsTicked(); }
    void AppendServerLog(const TServ& serv) override { log_.AppendServerLog(serv); }
    void WriteWebScriptOff() override { web_.WriteWebScriptOff(); }

    void begin(int rows, int players) override { web_.begin(rows, players); }
    void row(const std::string& webName, const std::string& map) override {
        web_.row(webName, map);
    }
    void end() override { web_.end(); }
    void noServers() override { web_.noServers(); }
    bool writing() override { return gate_.logsTicked(); }

  private:
    LogsGate& gate_;
    ServerLog log_;
    WebScript web_;
};

} // namespace vandrel
