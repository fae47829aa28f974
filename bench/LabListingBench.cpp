// Time of a full listing with all pings through the lab on loopback, by the network session
// alone (sockets, framer, record handling, ping matching; no window): from the list request
// to the last probe answer, for 256 and 2,000 servers; beside it the whole headless query
// (connect, listing, pings, sorting and the table) of the same listing. Prints figures; needs
// bin/vandrel-master.
#include "app/cli/ListingOutput.h"
#include "app/cli/ListingQuery.h"
#include "bench/QuietPorts.h"
#include "net/Session.h"
#include "platform/posix/MonotonicClock.h"
#include "platform/posix/PollLoop.h"
#include "tests/support/FreePorts.h"
#include "tests/support/LabProcess.h"
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sys/socket.h>
#include <vector>

using namespace vandrel;
using Steady = std::chrono::steady_clock;

namespace {

// Lets the waiting socket events run, as the window's event loop does after a master read.
struct LoopPump : EventPump {
    explicit LoopPump(PollLoop& loop) : loop(loop) {}
    void processPendingEvents() override { loop.runOnce(0); }
    PollLoop& loop;
};

// Marks the moment of every redraw, so the last one tells when the last answer came.
struct TimedList : bench::QuietPorts {
    void DrawServs() override { lastDraw = Steady::now(); }
    Steady::time_point lastDraw;
};

size_t pinged(const State& s) {
    return size_t(std::count_if(s.list.Servs.begin(), s.list.Servs.end(),
                                [](const TServ& r) { return r.ping != -1; }));
}

void printFigures(const char* what, size_t servers, std::vector<double> ms, int rounds,
                  const std::string& more) {
    std::sort(ms.begin(), ms.end());
    if (ms.empty()) {
        std::printf("%5zu servers: %s: no complete round (%s)\n", servers, what, more.c_str());
        return;
    }
    std::printf("%5zu servers: %-22s min %6.1f ms  median %6.1f ms  max %6.1f ms"
                "  (%zu of %d rounds complete, %s)\n",
                servers, what, ms.front(), ms[ms.size() / 2], ms.back(), ms.size(), rounds,
                more.c_str());
}

// vandrel --list --sort ping of the same listing, in this process, its table thrown away.
void query(PollLoop& loop, uint16_t port, uint16_t probePort, size_t servers, int rounds) {
    ListingOptions options;
    options.masterHost = "127.0.0.1";
    options.masterPort = port;
    options.probePort = probePort;
    options.sortColumn = 5;
    std::vector<double> ms;
    size_t worst = servers;
    for (int round = 0; round < rounds; ++round) {
        const auto start = Steady::now();
        const ListingResult result = ListingQuery(options, loop).run();
        const std::string table = formatListing(result, options);
        const auto end = Steady::now();
        const size_t answered = size_t(std::count_if(result.rows.begin(), result.rows.end(),
                                                     [](const TServ& r) { return r.ping != -1; }));
        worst = std::min(worst, answered);
        if (result.status == ListingResult::Complete && answered == servers && !table.empty())
            ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    printFigures("whole --list query", servers, ms, rounds,
                 "fewest answers " + std::to_string(worst));
}

void run(const std::string& masterBin, size_t servers, int rounds) {
    PollLoop loop;
    test::LabProcess master(
        loop, masterBin,
        {"--count", std::to_string(servers), "--listen", "127.0.0.1:0", "--probe-port", "0"});
    const uint16_t port = master.port("listening 127.0.0.1:");
    const uint16_t probePort = master.port("probe-port ");
    if (port == 0 || probePort == 0) {
        std::fprintf(stderr, "master did not start: %s\n", master.errors().c_str());
        return;
    }
    State state;
    MonotonicClock clock;
    TimedList ports;
    LoopPump pump{loop};
    SessionConfig config;
    config.masterHost = "127.0.0.1";
    config.masterPort = port;
    config.probePort = probePort;
    config.monitorPort = test::freeUdpPort(); // nobody answers the hello
    LiveSockets sockets{loop, config};
    Session session{
        {state, clock, ports, ports, ports, ports, ports, pump, ports}, sockets, config};
    session.startUp(LocalPorts{0, 0}); // the system chooses
    session.connect();
    // The first listing comes with the connection.
    if (!loop.runUntil([&] { return state.RefreshHalf2 && pinged(state) == servers; }, 20000)) {
        std::fprintf(stderr, "%zu servers: the first listing did not complete (%zu of %zu)\n",
                     servers, pinged(state), state.list.Servs.size());
        return;
    }

    int room = 0;
    socklen_t len = sizeof room;
    getsockopt(sockets.net.udpSocket(), SOL_SOCKET, SO_RCVBUF, &room, &len);

    std::vector<double> ms;
    size_t worst = servers;
    for (int round = 0; round < rounds; ++round) {
        state.RefreshHalf1 = true; // skip the one-second gate between requests
        const auto start = Steady::now();
        session.connection().CheckServers();
        const bool complete =
            loop.runUntil([&] { return state.RefreshHalf2 && pinged(state) == servers; }, 10000);
        worst = std::min(worst, pinged(state));
        if (complete)
            ms.push_back(std::chrono::duration<double, std::milli>(ports.lastDraw - start).count());
        loop.runUntil([] { return false; }, 20); // let late answers go before the next round
    }
    session.shutDown();
    printFigures("listing + all pings", servers, ms, rounds,
                 "fewest answers " + std::to_string(worst) + ", UDP receive buffer " +
                     std::to_string(room / 1024) + " KiB");
    query(loop, port, probePort, servers, rounds);
}

} // namespace

int main(int, char** argv) {
    auto dir = std::filesystem::canonical("/proc/self/exe").parent_path();
    std::string masterBin = (dir / "vandrel-master").string();
    if (!std::filesystem::exists(masterBin)) {
        std::fprintf(stderr, "%s: build vandrel-master first\n", argv[0]);
        return 1;
    }
    run(masterBin, 256, 10);
    run(masterBin, 2000, 10);
}
