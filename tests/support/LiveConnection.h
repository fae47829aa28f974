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

// Driver: EventDelivery& delivery(), bool runUntil(done, ms), void pump().
struct PollDriver {
    EventDelivery& delivery() { return loop; }
    bool runUntil(const std::function<bool()>& done, int ms) { return loop.runUntil(done, ms); }
    void pump() { loop.runOnce(0); }
    PollLoop loop;
};

template <class Driver> struct LiveConnection {
    explicit LiveConnection(Wiring::Config config)
        : net(delivery, NetConfig{"127.0.0.1", config.monitorAddress, config.monitorPort}),
          wiring(state, clock, net, fakes, pump, delivery, config) {
        delivery.setSink(&wiring.conn);
        net.onConnectedAtOnce = [this] { fakes.life.setTimer2(false); };
        // A base port pair free now; start-up opens it again, as the program does.
        base = openOnFreePorts(net);
        net.NetDone();
        fakes.life.onFormCreate = [this] { startUp(); };
    }

    void startUp() { wiring.startUp(base); }
    bool runUntil(const std::function<bool()>& done, int ms = 20000) {
        return driver.runUntil(done, ms);
    }
    // The 90 s tick, when the test wants it.
    void reconnectTick() { wiring.conn.Timer2Timer(); }
    bool noticed(const std::string& text) const { return fakes.log.has("drawNotice:" + text); }

    Driver driver;
    MessageDelivery delivery{driver.delivery()};
    State state;
    SteadyClock clock;
    WindowFakes fakes;
    FunctionPump pump{[this] { driver.pump(); }};
    NetTcp net;
    Wiring wiring;
    uint16_t base = 0;
};

} // namespace vandrel::test
