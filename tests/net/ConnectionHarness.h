/*
 * Drives a Connection through scripted socket events, without a real socket or window. A test
 * calls tcp or receive, which pass the event to AppMessage as a notification would; what the
 * handlers do to the window then shows up as lines in one Journal, and what they send is left in
 * the fake socket layer. startUp comes before the first event, and connect and completeListing
 * build on it to reach the usual starting points.
 */
#pragma once
// The connection control with everything around it faked: a journal records what the
// ports were asked to do, in order.
#include "net/Connection.h"
#include "net/DebugChannel.h"
#include "net/Ping.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeSocketLayer.h"
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace vandrel::test {

struct Journal {
    std::vector<std::string> lines;
    void add(std::string line) { lines.push_back(std::move(line)); }
    int count(const std::string& line) const {
        return int(std::count(lines.begin(), lines.end(), line));
    }
};

// One object plays all seven interfaces, so calls made through different ones fall into a single
// order. Where a method has a hook, the hook runs after the line or count is recorded, so whatever
// it causes comes later in the journal.
class JournalPorts : public ListPort,
                     public StatusPort,
                     public OutputPort,
                     public LifePort,
                     public EventPump,
                     public ReadPause,
                     public MessageBoxPort {
  public:
    explicit JournalPorts(Journal& j) : j_(j) {}

    void DrawServs() override { j_.add("DrawServs"); }
    void ServsClear() override { j_.add("ServsClear"); }
    void drawNotice(const std::string& text) override { j_.add("notice " + text); }
    void RefreshButtonRedraw() override { j_.add("RefreshButtonRedraw"); }

    void setCaption(const std::string& text) override {
        caption = text;
        j_.add("caption " + text);
    }
    void setStatusText(int panel, const std::string& text) override {
        j_.add("status" + std::to_string(panel) + " " + text);
    }
    void setIpMemoText(const std::string& text) override { ipMemo = text; }
    void setIpMemoVisible(bool visible) override {
        ipMemoVisible = visible;
        j_.add(visible ? "ipMemo shown" : "ipMemo hidden");
    }
    // A destroyed box counts as not hidden, whatever ipMemoVisible says.
    bool ipMemoHidden() override { return !ipMemoDestroyed && !ipMemoVisible; }

    bool logsTicked() override { return logs; }
    void AppendServerLog(const TServ& serv) override {
        j_.add("log " + serv.ip);
        if (onLog) onLog(serv);
    }
    void WriteWebScriptOff() override { j_.add("WriteWebScriptOff"); }

    void FormCreate() override {
        j_.add("FormCreate");
        if (onFormCreate) onFormCreate();
    }
    void setTimer2(bool enabled) override {
        timer2 = enabled;
        j_.add(enabled ? "Timer2 on" : "Timer2 off");
    }

    // Counted but not journaled, so expected lines need not mention it. A test can feed further
    // events from onPump to re-enter the connection.
    void processPendingEvents() override {
        ++pumps;
        if (onPump) onPump();
    }
    void pauseReads(uint32_t message, bool paused) override {
        j_.add((paused ? "pause " : "resume ") + std::to_string(message));
    }
    void showMessage(const std::string& text) override {
        j_.add("box " + text);
        if (onBox) onBox();
    }

    std::string caption, ipMemo;
    bool ipMemoVisible = false, ipMemoDestroyed = false, logs = false, timer2 = false;
    int pumps = 0;
    std::function<void(const TServ&)> onLog;
    std::function<void()> onFormCreate, onPump, onBox;

  private:
    Journal& j_;
};

// The objects as the main window owns and wires them.
struct ConnectionHarness {
    // protocol and conn each take the other. Members are built in declaration order, so protocol
    // is handed conn before conn exists and must not call it during construction.
    explicit ConnectionHarness(uint16_t masterPort = kMasterPort, uint16_t probePort = kMasterPort)
        : debug({state, net, ports}), ping({state, clock, net, ports}, probePort),
          protocol({state, clock, net, ports, ports, ports, debug, conn}, probePort),
          conn({state, clock, net, protocol, ping, debug, ports, ports, ports, ports, ports, ports},
               masterPort) {}

    // The network steps of start-up, as the main window runs them.
    void startUp(uint16_t basePort = kBasePort) {
        // A repeated start-up begins from the same flags as the first. The server list and the
        // settings are not reset here.
        state.Reconnecting = state.DebugOn = state.RefreshHalf1 = state.RefreshHalf2 = false;
        state.Connected = false;
        state.Pending.clear();
        // Seconds to milliseconds: a rate of 30 is due 30000 after now. The unsigned sum may wrap.
        state.NextAutoRefresh = clock.now() + uint32_t(state.settings.RefreshRate) * 1000u;
        state.IpShowAt = 0;
        state.LocalIp.clear();
        net.NetInit(basePort);
        net.DebugInit();
        debug.sendHello();
        conn.ConnectToPlanet();
    }

    void tcp(uint16_t event, uint16_t error = 0) {
        conn.AppMessage(WM_TCPSOCK, makeEventParam(event, error));
    }
    // One chunk from the master and its FD_READ.
    void receive(const std::string& chunk) {
        // Queued before the event, because the handler reads while tcp is still running.
        net.tcpIn.push_back(chunk);
        tcp(FD_READ);
    }
    // Start-up, connect and the version reply: connected, the first listing requested.
    void connect() {
        startUp();
        tcp(FD_CONNECT);
        // The explicit length 6 keeps the closing NUL; built from the bare literal, the string
        // would stop before it and the message would have no end.
        receive(std::string("V076\n\0", 6));
    }
    void completeListing() { receive(std::string("E\n\0", 3)); }

    // The order of these members matters: each is built after those its constructor uses, apart
    // from conn in protocol, and journal outlives the ports that refer to it.
    State state;
    FakeClock clock;
    FakeSocketLayer net;
    Journal journal;
    JournalPorts ports{journal};
    DebugChannel debug;
    PingHandler ping;
    MasterProtocol protocol;
    Connection conn;
};

// One server record as the master sends it, with its closing LF NUL.
inline std::string record(const std::string& ip, const std::string& name = "srv") {
    return "L" + ip + "\r" + name + "\rdm2\r0\r3\r8\r\n" + std::string(1, '\0');
}

} // namespace vandrel::test
