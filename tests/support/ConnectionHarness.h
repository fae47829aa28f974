#pragma once
// The connection control with everything around it faked; the window's side records what it
// was asked to do, in order, in one log.
#include "net/Connection.h"
#include "net/DebugChannel.h"
#include "net/Ping.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeSocketLayer.h"
#include "tests/support/RecordingPorts.h"
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace vandrel::test {

class RecordingPump : public EventPump {
  public:
    void processPendingEvents() override {
        ++pumps;
        if (onPump) onPump();
    }
    int pumps = 0;
    std::function<void()> onPump;
};

class RecordingReadPause : public ReadPause {
  public:
    explicit RecordingReadPause(CallLog& log) : log_(log) {}
    void pauseReads(uint32_t message, bool paused) override {
        log_.add("pauseReads:" + std::to_string(message) + ":" + (paused ? "1" : "0"));
    }

  private:
    CallLog& log_;
};

class RecordingBox : public MessageBoxPort {
  public:
    explicit RecordingBox(CallLog& log) : log_(log) {}
    void showMessage(const std::string& text) override {
        log_.add("showMessage:" + text);
        if (onShow) onShow();
    }
    std::function<void()> onShow;

  private:
    CallLog& log_;
};

// The address box can also be gone, as after shut-down.
class RecordingStatusBar : public RecordingStatus {
  public:
    using RecordingStatus::RecordingStatus;
    bool ipMemoHidden() override { return !ipMemoDestroyed && !ipMemoVisible; }
    bool ipMemoDestroyed = false;
};

// The window's side of the connection, all recorded in one log.
struct WindowFakes {
    CallLog log;
    RecordingList list{log};
    RecordingStatusBar status{log};
    RecordingOutput output{log};
    RecordingLife life{log};
    RecordingBox box{log};
};

// The objects as the main window owns and wires them, over any socket layer and clock.
struct Wiring {
    struct Config {
        uint16_t masterPort = kMasterPort;
        uint16_t probePort = kMasterPort;
        std::string monitorAddress = "127.0.0.1";
        uint16_t monitorPort = kMonitorPort;
    };
    Wiring(State& s, Clock& c, SocketLayer& n, WindowFakes& w, EventPump& pump, ReadPause& reads,
           const Config& config)
        : state(s), clock(c), net(n),
          debug({s, n, w.box}, config.monitorAddress, config.monitorPort),
          ping({s, c, n, w.list}, config.probePort),
          protocol({s, c, n, w.list, w.status, w.output, debug, conn}, config.probePort),
          conn({s, c, n, protocol, ping, debug, w.list, w.status, w.output, w.life, pump, reads},
               config.masterPort) {}

    // The network steps of start-up, as the main window runs them.
    void startUp(uint16_t basePort = kBasePort) {
        state.Reconnecting = state.DebugOn = state.RefreshHalf1 = state.RefreshHalf2 = false;
        state.Connected = false;
        state.Pending.clear();
        state.NextAutoRefresh = clock.now() + uint32_t(state.settings.RefreshRate) * 1000u;
        state.IpShowAt = 0;
        state.LocalIp.clear();
        net.NetInit(basePort);
        net.DebugDone();
        net.DebugInit();
        debug.sendHello();
        conn.ConnectToPlanet();
    }

    State& state;
    Clock& clock;
    SocketLayer& net;
    DebugChannel debug;
    PingHandler ping;
    MasterProtocol protocol;
    Connection conn;
};

// Everything faked.
struct ConnectionHarness {
    explicit ConnectionHarness(uint16_t masterPort = kMasterPort)
        : wiring(state, clock, net, fakes, pump, reads, {.masterPort = masterPort}) {}

    void startUp() { wiring.startUp(); }
    void tcp(uint16_t event, uint16_t error = 0) {
        conn.AppMessage(WM_TCPSOCK, makeEventParam(event, error));
    }
    // One chunk from the master and its FD_READ.
    void receive(const std::string& chunk) {
        net.tcpIn.push_back(chunk);
        tcp(FD_READ);
    }
    // Start-up, connect and the version reply: connected, the first listing requested.
    void connect() {
        startUp();
        tcp(FD_CONNECT);
        receive(std::string("V076\n\0", 6));
    }
    void completeListing() { receive(std::string("E\n\0", 3)); }

    State state;
    FakeClock clock;
    FakeSocketLayer net;
    WindowFakes fakes;
    RecordingPump pump;
    RecordingReadPause reads{fakes.log};
    Wiring wiring;
    DebugChannel& debug = wiring.debug;
    Connection& conn = wiring.conn;
};

// One server record as the master sends it, with its closing LF NUL.
inline std::string record(const std::string& ip, const std::string& name = "srv") {
    return "L" + ip + "\r" + name + "\rdm2\r0\r3\r8\r\n" + std::string(1, '\0');
}

} // namespace vandrel::test
