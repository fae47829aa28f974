#pragma once
// The framer over a recording trace, with what it reports recorded in the same log. Its records
// go to the list, as the session puts them there, so that the list's cap holds.
#include "core/State.h"
#include "net/MasterProtocol.h"
#include "tests/support/RecordingPorts.h"
#include <functional>
#include <string>
#include <vector>

namespace vandrel::test {

class RecordingReports : public MasterReports {
  public:
    RecordingReports(ServerList& list, CallLog& log) : list_(list), log_(log) {}
    void serverListed(Server serv) override {
        log_.add("serverListed:" + serv.ip);
        list_.append(std::move(serv));
        if (onServerListed) onServerListed();
    }
    void versionReceived(const std::string& version) override {
        versions.push_back(version);
        log_.add("versionReceived:" + version);
    }
    void listEnded() override { log_.add("listEnded"); }

    std::vector<std::string> versions;
    std::function<void()> onServerListed; // after the record is in the list

  private:
    ServerList& list_;
    CallLog& log_;
};

struct ProtocolRig {
    State state;
    CallLog log;
    RecordingTrace trace{log};
    RecordingReports reports{state.list, log};
    MasterProtocol proto{{state.list, trace, reports}};

    size_t listed() const { return log.starting("serverListed:").size(); }
};

} // namespace vandrel::test
