#pragma once
// The connection control over the real socket layer on loopback, with any event delivery.
#include "platform/posix/PollLoop.h"
#include "tests/support/ConnectionHarness.h"
#include "tests/support/NetTestKit.h"
#include <chrono>
#include <functional>

namespace vandrel::test {

class SteadyClock : public Clock {
  public:
    uint32_t now() override {
        using namespace std::chrono;
        return uint32_t(
            duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    }
};

class FunctionYield : public ReadYield {
  public:
    explicit FunctionYield(std::function<void()> run) : run_(std::move(run)) {}
    void yieldAfterRead() override {
        ++yields;
        run_();
    }
    int yields = 0;

  private:
    std::function<void()> run_;
};

// Drivers give: EventDelivery& delivery(); bool runUntil(done, ms), which looks at done()
// every few milliseconds; void pump(), which lets the waiting events run.
struct PollDriver {
    EventDelivery& delivery() { return loop; }
    bool runUntil(const std::function<bool()>& done, int ms) {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            loop.runOnce(5);
        }
        return true;
    }
    void pump() { loop.runOnce(0); }
    PollLoop loop;
};

template <class Driver> struct LiveConnection {
    explicit LiveConnection(SessionConfig config)
        : config_(forTests(config)), sockets(driver.delivery(), config_),
          session(windowPorts(state, clock, fakes, yield), sockets, config_) {
        // A base port pair free now; start-up opens it again, as the program does.
        base = openOnFreePorts(net);
        net.netDone();
        fakes.life.onFormCreate = [this] { startUp(); };
        fakes.view.attach(session.link());
    }

    void startUp() {
        session.startUp(LocalPorts::from(base));
        session.connect();
    }
    // With ticking set, the 100 ms tick runs at every look (its checks go by the clock).
    bool runUntil(const std::function<bool()>& done, int ms = 30000) {
        return driver.runUntil(
            [&] {
                if (ticking) session.connection().tick();
                return done();
            },
            ms);
    }
    // The 90 s tick, when the test wants it.
    void reconnectTick() { session.connection().reconnectTick(); }
    bool noticed(const std::string& text) const { return fakes.log.has("drawNotice:" + text); }

  private:
    // The master on loopback. Tests never greet the monitor port of the program: a monitor
    // may run there.
    static SessionConfig forTests(SessionConfig config) {
        config.masterHost = "127.0.0.1";
        if (config.monitorPort == kMonitorPort) config.monitorPort = UdpPeer().port;
        return config;
    }
    SessionConfig config_;

  public:
    Driver driver;
    State state;
    SteadyClock clock;
    WindowFakes fakes;
    FunctionYield yield{[this] { driver.pump(); }};
    LiveSockets sockets;
    NetTcp& net = sockets.net;
    Session session;
    const LinkState& link = session.link();
    DebugChannel& debug = session.debug();
    uint16_t base = 0;
    bool ticking = false;
};

} // namespace vandrel::test
