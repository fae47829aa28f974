// What each redraw of the server table costs while ping probes are held back: a listing of
// SERVERS (default 10,000) arrives through the network session over a socket layer without
// sockets and a hand-driven clock, the 100 ms tick sends the held probes as the rate allows
// (1,000 a second past the first 5,000) and every probe is answered 20 ms after it went out.
// The window's side redraws the table (into the recorded picture, with the web script, the
// notice and the caption following) at every record, ping and end of the list, as the window
// does. Per phase it prints the redraws, the shown rows copied per redraw (all of them when the
// shown rows were rebuilt, else the new ones; not the row a ping answer updates), the rows given
// to the web script per redraw, the rebuilds and the time of a redraw.
#include "app/RecordedPicture.h"
#include "app/RedrawFollowers.h"
#include "app/ServerTable.h"
#include "bench/QuietScrollBar.h"
#include "net/Session.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeSocketLayer.h"
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using namespace vandrel;

namespace {

using Steady = std::chrono::steady_clock;

struct QuietTrace : Trace {
    void debugLog(const std::string&) override {}
};
struct QuietNotification : NotificationPort {
    bool showMessageTicked() override { return false; }
    void playSound() override {}
    void balloon(const std::string&, const std::string&, int) override {}
};
struct QuietStatus : StatusPort {
    void setCaption(const std::string&) override {}
    void setStatusText(int, const std::string&) override {}
    void setIpMemoText(const std::string&) override {}
    void setIpMemoVisible(bool) override {}
    bool ipMemoHidden() override { return false; }
};
// "Save logs" ticked: the script is written as the listing goes; its rows are counted.
struct CountingWeb : WebScriptPort {
    void begin(int, int) override {}
    void row(const std::string&, const std::string&) override { ++rows; }
    void end() override {}
    void noServers() override {}
    size_t rows = 0;
};
struct NoYield : ReadYield {
    void yieldAfterRead() override {}
};
struct NoPause : ReadPause {
    void pauseReads(SocketMessage, bool) override {}
};

// The figures of one phase of the listing.
struct Phase {
    const char* name;
    size_t redraws = 0, copied = 0, webRows = 0, rebuilds = 0;
    std::vector<double> us{};

    void add(size_t rowsCopied, bool rebuilt, size_t web, double micros) {
        ++redraws;
        copied += rowsCopied;
        rebuilds += rebuilt;
        webRows += web;
        us.push_back(micros);
    }
    void print() {
        if (redraws == 0) return std::printf("%-34s no redraw\n", name), void();
        std::sort(us.begin(), us.end());
        double total = 0;
        for (double u : us)
            total += u;
        std::printf("%-34s %6zu redraws  %8.1f rows copied  %8.1f web rows  %5zu rebuilds"
                    "  %7.2f us mean  %7.2f median  %8.1f max\n",
                    name, redraws, double(copied) / double(redraws),
                    double(webRows) / double(redraws), rebuilds, total / double(redraws),
                    us[us.size() / 2], us.back());
    }
};

// The events after which the window redraws the list; the window comes with the session.
struct Redraws : SessionObserver {
    void serverAdded(const Server&) override { redraw(); }
    void pingMeasured() override { redraw(); }
    void listEnded() override { redraw(); }
    std::function<void()> redraw;
};

// The window's side: each event that redraws the list redraws the table, timed, and what the
// redraw copied into the shown rows is read from them.
struct Window {
    Window(State& state, const LinkState& link, const Ping& ping)
        : state(state), link(link), ping(ping) {
        table.observe(webFeed);
        table.observe(notice);
        table.observe(caption);
    }

    void redraw() {
        const size_t web = webPort.rows;
        const auto start = Steady::now();
        table.drawServs();
        const double us = std::chrono::duration<double, std::micro>(Steady::now() - start).count();
        const ServRows& shown = state.list.shownServs();
        const bool rebuilt = shown.epoch() != seenEpoch;
        const size_t copied =
            rebuilt ? shown.size() : shown.size() - std::min(seenSize, shown.size());
        seenEpoch = shown.epoch();
        seenSize = shown.size();
        Phase& phase = !link.listGateOpen() ? (ping.holding() ? arrivingHeld : arriving)
                                            : (ping.holding() ? endedHeld : ended);
        phase.add(copied, rebuilt, webPort.rows - web, us);
    }

    State& state;
    const LinkState& link;
    const Ping& ping;
    RecordedPicture picture{490, 178, [](uint8_t) { return 6; }};
    bench::QuietScrollBar bar;
    QuietTrace trace;
    CountingWeb webPort;
    QuietNotification notification;
    QuietStatus status;
    ServerTable table{{state, link, picture, bar, trace}};
    WebScriptFeed webFeed{webPort};
    NewServerNotice notice{notification};
    Caption caption{status, link};
    uint64_t seenEpoch = 0;
    size_t seenSize = 0;
    Phase arriving{"listing arriving, none held"}, arrivingHeld{"listing arriving, probes held"},
        endedHeld{"listing ended, probes held"}, ended{"listing ended, none held"};
};

std::string record(size_t i) {
    const std::string ip = "10." + std::to_string(i / 65536 % 256) + "." +
                           std::to_string(i / 256 % 256) + "." + std::to_string(i % 256);
    return "L" + ip + "\r^1Need ^3For ^7Kill #" + std::to_string(i) + "\rdm" +
           std::to_string(i % 7) + "\r" + std::string(1, "0123"[i % 4]) + "\r3\r8\r\n" +
           std::string(1, '\0');
}

} // namespace

int main(int argc, char** argv) {
    const size_t servers = argc > 1 ? size_t(std::strtoul(argv[1], nullptr, 10)) : 10000;
    constexpr uint32_t kAnswerMs = 20;
    constexpr size_t kSegment = 1460; // the master's stream, one TCP segment per read

    State state;
    test::FakeClock clock;
    test::FakeSocketLayer net;
    NoYield yield;
    NoPause pause;
    SessionConfig config;
    config.debugMonitor = false;
    Redraws redraws;
    Session session({state.list, state.settings, clock, redraws, yield}, net, pause, config);
    Window window(state, session.link(), session.ping());
    redraws.redraw = [&window] { window.redraw(); };
    Connection& conn = session.connection();
    const auto tcp = [&](const std::string& chunk) {
        net.tcpIn.push_back(chunk);
        conn.appMessage(WM_TCPSOCK, SocketEvent{kFdRead});
    };

    session.startUp(LocalPorts{});
    session.connect();
    conn.appMessage(WM_TCPSOCK, SocketEvent{kFdConnect});
    tcp(std::string("V076\n\0", 6)); // connected: the listing is asked for

    std::string stream;
    for (size_t i = 0; i < servers; ++i)
        stream += record(i);
    stream += std::string("E\n\0", 3);

    // One millisecond a step: a segment of the stream, the tick every 100 ms, and the answers
    // of the probes sent 20 ms before.
    std::vector<uint32_t> sentAt; // of each probe in net.udpSent
    size_t answered = 0, at = 0;
    const auto start = Steady::now();
    for (uint32_t ms = 0; answered < servers && ms < 600000; ++ms) {
        clock.advance(1);
        if (at < stream.size()) {
            tcp(stream.substr(at, kSegment));
            at += kSegment;
        }
        if (ms % Connection::kTickMs == 0) conn.tick();
        while (sentAt.size() < net.udpSent.size())
            sentAt.push_back(clock.now());
        for (; answered < sentAt.size() && clock.now() - sentAt[answered] >= kAnswerMs;
             ++answered) {
            net.udpIn.push_back({net.udpSent[answered].address, "pong", kMasterPort});
            conn.appMessage(WM_UDPSOCK, SocketEvent{kFdRead});
        }
    }
    const double wall = std::chrono::duration<double, std::milli>(Steady::now() - start).count();

    std::printf("%zu servers, %zu probes answered, %zu rows shown, %.0f ms in all\n", servers,
                answered, state.list.shownServs().size(), wall);
    for (Phase* phase : {&window.arriving, &window.arrivingHeld, &window.endedHeld, &window.ended})
        phase->print();
}
