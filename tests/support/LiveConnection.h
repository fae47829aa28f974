#pragma once
// The connection control over the real socket layer on loopback, with any event delivery.
#include "net/MessageDelivery.h"
#include "net/NetTcp.h"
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

class FunctionPump : public EventPump {
  public:
    explicit FunctionPump(std::function<void()> run) : run_(std::move(run)) {}
    void processPendingEvents() override {
        ++pumps;
        run_();
    }
    int pumps = 0;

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
    explicit LiveConnection(Wiring::Config config)
        : config_(withTestMonitor(config)),
          net(delivery, NetConfig{"127.0.0.1", config_.monitorAddress, config_.monitorPort}),
          wiring(state, clock, net, fakes, pump, delivery, config_) {
        delivery.setSink(&wiring.conn);
        net.onConnectedAtOnce = [this] { fakes.life.setTimer2(false); };
        // A base port pair free now; start-up opens it again, as the program does.
        base = openOnFreePorts(net);
        net.NetDone();
        fakes.life.onFormCreate = [this] { startUp(); };
    }

    void startUp() { wiring.startUp(base); }
    // With timer1 set, Timer1 ticks at every look (its checks go by the clock).
    bool runUntil(const std::function<bool()>& done, int ms = 30000) {
        return driver.runUntil(
            [&] {
                if (timer1) wiring.conn.Timer1Timer();
                return done();
            },
            ms);
    }
    // The 90 s tick, when the test wants it.
    void reconnectTick() { wiring.conn.Timer2Timer(); }
    bool noticed(const std::string& text) const { return fakes.log.has("drawNotice:" + text); }

  private:
    // Tests never greet the monitor port of the program: a monitor may run there.
    static Wiring::Config withTestMonitor(Wiring::Config config) {
        if (config.monitorPort == kMonitorPort) config.monitorPort = UdpPeer().port;
        return config;
    }
    Wiring::Config config_;

  public:
    Driver driver;
    MessageDelivery delivery{driver.delivery()};
    State state;
    SteadyClock clock;
    WindowFakes fakes;
    FunctionPump pump{[this] { driver.pump(); }};
    NetTcp net;
    Wiring wiring;
    uint16_t base = 0;
    bool timer1 = false;
};

} // namespace vandrel::test
