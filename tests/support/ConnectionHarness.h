#pragma once
// The connection control with everything around it faked; the window's side records what it
// was asked to do, in order, in one log.
#include "app/SessionView.h"
#include "net/Session.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeSocketLayer.h"
#include "tests/support/RecordingPorts.h"
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace vandrel::test {

class RecordingYield : public ReadYield {
  public:
    void yieldAfterRead() override {
        ++yields;
        if (onYield) onYield();
    }
    int yields = 0;
    std::function<void()> onYield;
};

class RecordingReadPause : public ReadPause {
  public:
    explicit RecordingReadPause(CallLog& log) : log_(log) {}
    void pauseReads(SocketMessage message, bool paused) override {
        log_.add("pauseReads:" + std::to_string(message) + ":" + (paused ? "1" : "0"));
    }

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
    RecordingRefreshButton button{log};
    RecordingStatusBar status{log};
    RecordingOutput output{log};
    RecordingLife life{log};
    RecordingBox box{log};
    // The window's side of the session's events, over the fakes.
    SessionView view{{list, button, status, output, life, box}};
};

// The session's ports, all on the window's side.
inline SessionPorts windowPorts(State& state, Clock& clock, WindowFakes& w, ReadYield& yield) {
    return {state.list, state.settings, clock, w.view, yield};
}

// Everything faked.
struct ConnectionHarness {
    explicit ConnectionHarness(uint16_t masterPort = kMasterPort, uint16_t probePort = kMasterPort)
        : session(windowPorts(state, clock, fakes, yield), net, reads,
                  {.masterPort = masterPort, .probePort = probePort}) {
        fakes.view.attach(session.link());
    }

    // The network steps of start-up, as the main window runs them.
    void startUp() {
        session.startUp(LocalPorts{});
        session.connect();
    }
    void tcp(uint16_t event, uint16_t error = 0) {
        conn.appMessage(WM_TCPSOCK, SocketEvent{SocketEventCode(event), error});
    }
    // The end of a background lookup: its result, or nothing for one that was abandoned.
    void lookupEnds(std::optional<LookupResult> result) {
        net.resolved = result;
        conn.appMessage(WM_RESOLVED, SocketEvent{kFdRead});
    }
    // One chunk from the master and its kFdRead.
    void receive(const std::string& chunk) {
        net.tcpIn.push_back(chunk);
        tcp(kFdRead);
    }
    // Start-up, connect and the version reply: connected, the first listing requested.
    void connect() {
        startUp();
        tcp(kFdConnect);
        receive(std::string("V076\n\0", 6));
    }
    void completeListing() { receive(std::string("E\n\0", 3)); }
    // The pointer comes to the Refresh button or leaves it, as the toolbar tells it.
    void pointerOnRefresh(bool on) {
        fakes.button.hot = on;
        conn.setRefreshWatched(on);
    }

    State state;
    FakeClock clock;
    FakeSocketLayer net;
    WindowFakes fakes;
    RecordingYield yield;
    RecordingReadPause reads{fakes.log};
    Session session;
    DebugChannel& debug = session.debug();
    Connection& conn = session.connection();
    const LinkState& link = session.link();
};

// One server record as the master sends it, with its closing LF NUL.
inline std::string record(const std::string& ip, const std::string& name = "srv") {
    return "L" + ip + "\r" + name + "\rdm2\r0\r3\r8\r\n" + std::string(1, '\0');
}

} // namespace vandrel::test
