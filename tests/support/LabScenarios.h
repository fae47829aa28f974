#pragma once
// The connection control against the lab's master, game servers and debug monitor, run as
// built; the same scenarios run with each event delivery.
#include "tests/support/LabProcess.h"
#include "tests/support/LiveConnection.h"
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace vandrel::test {

// The lab on ports the system chooses, and a connection to it.
template <class Driver> struct LabRig {
    explicit LabRig(std::vector<std::string> masterArgs, bool withMonitor = false) {
        masterArgs.insert(masterArgs.end(), {"--listen", "127.0.0.1:0", "--probe-port", "0"});
        master = std::make_unique<LabProcess>(labLoop, VANDREL_MASTER_BIN, masterArgs);
        SessionConfig config;
        config.masterPort = listeningPort(*master, "listening 127.0.0.1:");
        config.probePort = listeningPort(*master, "probe-port ");
        if (withMonitor) {
            monitor = std::make_unique<LabProcess>(
                labLoop, VANDREL_MONITOR_BIN, std::vector<std::string>{"--listen", "127.0.0.1:0"});
            config.monitorPort = listeningPort(*monitor, "listening 127.0.0.1:");
        }
        live = std::make_unique<LiveConnection<Driver>>(config);
    }

    // Runs the connection; the lab's output is read meanwhile, so its pipes never fill.
    bool runUntil(const std::function<bool()>& done, int ms = 30000) {
        return live->runUntil(
            [&] {
                labLoop.runOnce(0);
                return done();
            },
            ms);
    }

    // The monitor's trace lines without their time stamps.
    std::vector<std::string> traces() const {
        std::vector<std::string> out;
        for (const std::string& line : monitor->lines) {
            size_t blank = line.find(' ');
            if (line.find(" hello from ") != std::string::npos || blank == std::string::npos ||
                line.starts_with("listening") || line == "ready")
                continue;
            out.push_back(line.substr(blank + 1));
        }
        return out;
    }

    std::string seed() const {
        std::string s;
        master->find("seed ", s);
        return s;
    }

    PollLoop labLoop;
    std::unique_ptr<LabProcess> master, monitor;
    std::unique_ptr<LiveConnection<Driver>> live;

  private:
    static uint16_t listeningPort(LabProcess& tool, const std::string& prefix) {
        const uint16_t port = tool.port(prefix);
        EXPECT_NE(port, 0) << prefix << " " << tool.errors();
        return port;
    }
};

template <class Driver> size_t measured(const LiveConnection<Driver>& live) {
    const auto& servs = live.state.list.servs();
    return size_t(std::count_if(servs.begin(), servs.end(), [](auto& s) { return s.ping != -1; }));
}

template <class Driver> const Server* serv(const LiveConnection<Driver>& live, const char* ip) {
    int32_t i = live.state.list.servIndexOf(ip);
    return i < 0 ? nullptr : &live.state.list.servs()[size_t(i)];
}

// The sample servers listed in chunks of random size, pinged, then listed again on a click.
template <class Driver> void listsTheSampleServersWithTheirPings() {
    LabRig<Driver> lab({"--servers", VANDREL_SAMPLE_SERVERS, "--chunk", "random"});
    SCOPED_TRACE("seed " + lab.seed());
    auto& live = *lab.live;
    live.startUp();
    // Twelve servers, one of them silent.
    ASSERT_TRUE(lab.runUntil([&] { return live.link.listGateOpen() && measured(live) == 11; }));
    ASSERT_EQ(live.state.list.servs().size(), 12u);
    for (size_t i = 0; i < 12; ++i)
        EXPECT_EQ(live.state.list.servs()[i].ip, "127.0.0." + std::to_string(i + 2));
    const Server& first = live.state.list.servs()[0];
    EXPECT_EQ(first.hostname, "^1Red ^7Arena");
    EXPECT_EQ(first.map, "dm2");
    EXPECT_EQ(first.type, "DM");
    EXPECT_EQ(first.load, "3/8");
    EXPECT_TRUE(live.link.connected());
    EXPECT_EQ(live.fakes.status.panels[1], "Revodu Version: 0.76");
    EXPECT_EQ(live.link.localIp(), "127.0.0.1");
    EXPECT_EQ(live.fakes.status.ipMemo, "127.0.0.1");

    // Each answer came after the server's delay: the ping is at least half of it.
    struct Delay {
        const char* ip;
        int32_t ms;
    };
    for (Delay d : {Delay{"127.0.0.2", 20}, {"127.0.0.5", 60}, {"127.0.0.12", 80}}) {
        EXPECT_GE(serv(live, d.ip)->ping, d.ms / 2) << d.ip;
        EXPECT_LE(serv(live, d.ip)->ping, 999) << d.ip;
    }
    EXPECT_EQ(serv(live, "127.0.0.9")->ping, -1);   // silent
    EXPECT_EQ(serv(live, "127.0.0.13")->ping, 999); // 2.5 s

    live.ticking = true; // gate 1 opens a second after the request
    ASSERT_TRUE(lab.runUntil([&] { return live.link.requestGateOpen(); }));
    live.session.connection().refreshNow();
    EXPECT_TRUE(live.state.list.servs().empty());
    ASSERT_TRUE(lab.runUntil(
        [&] { return live.link.listGateOpen() && live.state.list.servs().size() == 12; }));
}

// The GUI thread stalls for 700 ms after each probe (a log's box, a long redraw): the answers
// wait for it in the socket's queue, and the pings are still the servers' round trips.
template <class Driver> void pingsLeaveOutTheTimeTheGuiThreadStalled() {
    struct Delay {
        const char* ip;
        int32_t ms;
    };
    const Delay delays[] = {{"127.0.0.2", 60}, {"127.0.0.3", 20}, {"127.0.0.4", 100}};
    const std::string path =
        ::testing::TempDir() + "stalled-servers-" + std::to_string(getpid()) + ".txt";
    {
        std::ofstream file(path, std::ios::binary);
        for (Delay d : delays)
            file << d.ip << "\tA\tdm2\t0\t1\t2\t" << d.ms << "\n";
    }
    LabRig<Driver> lab({"--servers", path});
    std::remove(path.c_str());
    auto& live = *lab.live;
    live.fakes.output.logs = true;
    live.fakes.output.onAppendServerLog = [] {
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
    };
    live.startUp();
    ASSERT_TRUE(lab.runUntil([&] { return live.link.listGateOpen() && measured(live) == 3; }));
    for (Delay d : delays)
        EXPECT_NEAR(serv(live, d.ip)->ping, d.ms / 2, 2) << d.ip;
}

// A master that closes after each listing: the list goes, and 90 s later it comes back.
template <class Driver> void reconnectsAfterTheMasterClosed() {
    LabRig<Driver> lab(
        {"--servers", VANDREL_SAMPLE_SERVERS, "--close-after-list", "--chunk", "random"});
    SCOPED_TRACE("seed " + lab.seed());
    auto& live = *lab.live;
    size_t most = 0;
    live.fakes.list.onDrawServs = [&] { most = std::max(most, live.state.list.servs().size()); };
    auto disconnects = [&] { return live.fakes.log.count("setCaption:Disconnected"); };
    live.startUp();
    ASSERT_TRUE(lab.runUntil([&] { return disconnects() == 1; }));
    EXPECT_EQ(most, 12u);
    EXPECT_TRUE(live.noticed("Disconnected from ROREdedir"));
    EXPECT_TRUE(live.state.list.servs().empty());
    EXPECT_FALSE(live.link.connected());
    EXPECT_TRUE(live.link.reconnecting());
    EXPECT_TRUE(live.fakes.life.reconnectTimer);

    most = 0;
    live.reconnectTick();
    EXPECT_EQ(live.fakes.status.caption, "Connecting... \xB9"
                                         "1");
    ASSERT_TRUE(lab.runUntil([&] { return disconnects() == 2; }));
    EXPECT_EQ(most, 12u);
    EXPECT_EQ(live.fakes.life.formCreates, 1);
}

// Counts the master's reads on their way to the connection control.
struct CountingSink : EventSink {
    explicit CountingSink(EventSink& sink) : inner(sink) {}
    void appMessage(SocketMessage message, SocketEvent param) override {
        if (message == WM_TCPSOCK && param.code == kFdRead) ++masterReads;
        inner.appMessage(message, param);
    }
    EventSink& inner;
    int masterReads = 0;
};

// A box that a handler inside processMessage shows runs its own event loop: the master's
// next read waits for its turn, held back once instead of reported again at every pass.
template <class Driver> void holdsTheMasterBackWhileAHandlersBoxIsOpen() {
    LabRig<Driver> lab({"--servers", VANDREL_SAMPLE_SERVERS, "--chunk", "20", "--chunk-gap", "5"});
    auto& live = *lab.live;
    CountingSink counting(live.session.connection());
    live.sockets.delivery.setSink(&counting);
    live.fakes.output.logs = true;
    int readsDuringBox = -1;
    live.fakes.output.onAppendServerLog = [&] {
        if (live.fakes.output.logged.size() != 1) return;
        pollfd p{live.net.tcpSocket(), POLLIN, 0};
        ASSERT_EQ(poll(&p, 1, 10000), 1); // more of the listing is waiting
        int before = counting.masterReads;
        for (int pass = 0; pass < 100; ++pass)
            live.driver.pump();
        readsDuringBox = counting.masterReads - before;
    };
    live.startUp();
    ASSERT_TRUE(lab.runUntil([&] { return live.link.listGateOpen(); }));
    EXPECT_EQ(readsDuringBox, 1);
    ASSERT_EQ(live.state.list.servs().size(), 12u);
    for (size_t i = 0; i < 12; ++i)
        EXPECT_EQ(live.state.list.servs()[i].ip, "127.0.0." + std::to_string(i + 2));
}

} // namespace vandrel::test
