#pragma once
// The lab's master with n servers, and a whole listing with all its pings run over it by the
// network session alone (sockets, framer, record handling, ping matching; no window): the
// bare network work that the window's figures are compared with.
#include "app/ServerTable.h"
#include "bench/QuietPorts.h"
#include "net/Ping.h"
#include "net/Session.h"
#include "platform/posix/MonotonicClock.h"
#include "platform/posix/PollLoop.h"
#include "tests/support/FreePorts.h"
#include "tests/support/LabProcess.h"
#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace vandrel::bench {

using Steady = std::chrono::steady_clock;

// A line on stderr as a stage begins: a run of minutes shows where it is.
[[gnu::format(printf, 1, 2)]] inline void progress(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fputs("...\n", stderr);
}

inline std::string labTool(const char* name) {
    return (std::filesystem::canonical("/proc/self/exe").parent_path() / name).string();
}

inline size_t pinged(const State& s) {
    const ServRows& servs = s.list.servs();
    return size_t(
        std::count_if(servs.begin(), servs.end(), [](const Server& r) { return r.ping != -1; }));
}

// Whether a listing of n servers is complete with all its pings, asked after every event, at a
// cost that stays the program's, not the question's.
class ListingDone {
  public:
    ListingDone(const State& state, const LinkState& link, size_t servers)
        : state_(state), link_(link), servers_(servers) {}
    bool operator()() {
        const ServRows& servs = state_.list.servs();
        return link_.listGateOpen() && servs.size() == servers_ && allPinged_(servs);
    }

  private:
    const State& state_;
    const LinkState& link_;
    size_t servers_;
    AllPinged allPinged_;
};

// Between two rounds: late answers go first, and the probe rate's allowance fills up again as
// it does between a user's refreshes, so that every round is a listing as a user meets it.
inline int pauseBetweenRounds(size_t servers) {
    return int(20 + servers * 1000 / Ping::kPerSecond);
}

inline double median(std::vector<double> ms) {
    if (ms.empty()) return 0;
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

struct LabMaster {
    explicit LabMaster(size_t servers)
        : servers(servers), process(loop, labTool("vandrel-master"),
                                    {"--count", std::to_string(servers), "--listen", "127.0.0.1:0",
                                     "--probe-port", "0"}),
          port(process.port("listening 127.0.0.1:")), probePort(process.port("probe-port ")) {
        if (!ok()) std::fprintf(stderr, "master did not start: %s\n", process.errors().c_str());
    }
    bool ok() const { return port != 0 && probePort != 0; }

    size_t servers;
    PollLoop loop;
    test::LabProcess process;
    uint16_t port, probePort;
};

// The debug monitor, answering the hello.
struct LabMonitor {
    LabMonitor()
        : process(loop, labTool("vandrel-monitor"), {"--listen", "127.0.0.1:0"}),
          port(process.port("listening 127.0.0.1:")) {}
    PollLoop loop;
    test::LabProcess process;
    uint16_t port;
};

// Milliseconds from the list request to the last ping answer, one figure per complete round.
// With the monitor answering, the traces are on and every redraw sends the window's traces of
// one redraw (the listing's count, the scroll bar's), so that the socket work is the window's.
inline std::vector<double> bareListings(LabMaster& lab, int rounds, LabMonitor* monitor = nullptr) {
    struct LoopYield : ReadYield {
        explicit LoopYield(PollLoop& loop) : loop(loop) {}
        void yieldAfterRead() override { loop.runOnce(0); }
        PollLoop& loop;
    };
    // Marks every redraw, so the last one tells when the last answer came.
    struct TimedList : QuietPorts {
        void redraw() override {
            lastDraw = Steady::now();
            if (!traces) return;
            const size_t rows = list->servs().size();
            if (link->listGateOpen())
                traces->debugLog("Check complete " + std::to_string(rows) + " servers");
            if (rows > size_t(kScrollRows)) traces->debugLog("Scroll enabled");
        }
        Steady::time_point lastDraw;
        Trace* traces = nullptr;
        const LinkState* link = nullptr;
        const ServerList* list = nullptr;
    };
    State state;
    MonotonicClock clock;
    TimedList ports;
    LoopYield yield{lab.loop};
    SessionConfig config;
    config.masterHost = "127.0.0.1";
    config.masterPort = lab.port;
    config.probePort = lab.probePort;
    // Without a monitor, nobody answers the hello.
    config.monitorPort = monitor ? monitor->port : test::freeUdpPort();
    LiveSockets sockets{lab.loop, config};
    Session session{{state.list, state.settings, clock, ports, yield}, sockets, config};
    if (monitor) {
        ports.traces = &session.debug();
        ports.link = &session.link();
        ports.list = &state.list;
    }
    // The monitor's printing is drained as the window's run drains it.
    auto runUntil = [&](const std::function<bool()>& done, int ms) {
        if (!monitor) return lab.loop.runUntil(done, ms);
        const auto end = Steady::now() + std::chrono::milliseconds(ms);
        while (!done()) {
            if (Steady::now() > end) return false;
            lab.loop.runOnce(5);
            monitor->loop.runOnce(0);
        }
        return true;
    };
    session.startUp(LocalPorts{0, 0}); // the system chooses
    session.connect();
    // The 100 ms tick, which sends the probes the rate held back.
    PollLoop::TimerId ticking = 0;
    std::function<void()> tick = [&] {
        session.connection().tick();
        ticking = lab.loop.after(Connection::kTickMs, tick);
    };
    ticking = lab.loop.after(Connection::kTickMs, tick);
    const size_t n = lab.servers;
    std::vector<double> ms;
    // The first listing comes with the connection.
    if (runUntil(ListingDone(state, session.link(), n), 30000)) {
        for (int round = 0; round < rounds; ++round) {
            // Skips the one-second gate between requests.
            const_cast<LinkState&>(session.link()).openRequestGate();
            const auto start = Steady::now();
            session.connection().checkServers();
            if (runUntil(ListingDone(state, session.link(), n), 30000))
                ms.push_back(
                    std::chrono::duration<double, std::milli>(ports.lastDraw - start).count());
            runUntil([] { return false; }, pauseBetweenRounds(n));
        }
    } else {
        std::fprintf(stderr, "%zu servers: the first listing did not complete (%zu of %zu)\n", n,
                     pinged(state), state.list.servs().size());
    }
    lab.loop.cancel(ticking);
    session.shutDown();
    return ms;
}

} // namespace vandrel::bench
