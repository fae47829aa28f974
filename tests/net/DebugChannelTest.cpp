#include "tests/support/ConnectionHarness.h"
#include "tests/support/FakeOneShot.h"
#include <gtest/gtest.h>

using namespace vandrel;
using namespace vandrel::test;

namespace {

// Counts the monitor's activations that the session reports.
struct Activations : SessionObserver {
    void monitorActivated() override {
        ++count;
        if (onActivated) onActivated();
    }
    int count = 0;
    std::function<void()> onActivated;
};

struct DebugFixture : ::testing::Test {
    FakeSocketLayer net;
    Activations activations;
    static constexpr uint16_t kMonitor = 31555;
    DebugChannel debug{{net, activations}, "127.0.0.1", kMonitor};

    void answer(std::string data, std::string address = "127.0.0.1", uint16_t port = kMonitor) {
        net.debugIn.push_back({std::move(address), std::move(data), port});
        debug.handleActivation();
    }
};

TEST_F(DebugFixture, HelloGoesOutWhetherTracesAreOnOrNot) {
    debug.sendHello();
    answer("\x02");
    debug.sendHello();
    EXPECT_EQ(net.debugSent, (std::vector<std::string>{"\x01", "\x01"}));
}

// The window's box for the activation is modal: what its events trace meanwhile is not sent.
TEST_F(DebugFixture, TracesFlowOnlyAfterTheActivationIsHandled) {
    debug.debugLog("before");
    bool onWhileOpen = true;
    activations.onActivated = [&] {
        onWhileOpen = debug.tracing();
        debug.debugLog("while the box is open");
    };
    answer("\x02");
    EXPECT_FALSE(onWhileOpen);
    EXPECT_TRUE(debug.tracing());
    EXPECT_EQ(activations.count, 1);
    debug.debugLog("Connecting to RUDedoda");
    debug.debugLog("");
    EXPECT_TRUE(net.debugSent.empty()); // kept for the end of the event
    debug.eventDone();
    EXPECT_EQ(net.debugSent, (std::vector<std::string>{"Connecting to RUDedoda", ""}));
    debug.flush();
    EXPECT_EQ(net.debugSent.size(), 2u);
}

// A handler that traces without end sends them in bounded batches, in order, the hello after
// what was traced before it.
TEST_F(DebugFixture, KeptTracesLeaveInOrderAndInBoundedBatches) {
    answer("\x02");
    for (int i = 0; i < 600; ++i)
        debug.debugLog(std::to_string(i));
    EXPECT_EQ(net.debugSent.size(), 512u);
    debug.sendHello();
    ASSERT_EQ(net.debugSent.size(), 601u);
    for (int i = 0; i < 600; ++i)
        ASSERT_EQ(net.debugSent[size_t(i)], std::to_string(i));
    EXPECT_EQ(net.debugSent.back(), "\x01");
}

// Paced by a window's frames: the end of an event sends nothing; the pace's call sends what
// the frame's events traced, in order, and the next trace starts the pace again.
TEST_F(DebugFixture, PacedTracesLeaveAtThePacesCall) {
    FakeOneShot pace;
    DebugChannel paced{{net, activations, &pace}, "127.0.0.1", kMonitor};
    net.debugIn.push_back({"127.0.0.1", "\x02", kMonitor});
    paced.handleActivation();
    paced.debugLog("a");
    paced.eventDone();
    paced.debugLog("b");
    paced.eventDone();
    EXPECT_TRUE(net.debugSent.empty());
    EXPECT_EQ(pace.startedMs, DebugChannel::kPaceMs);
    pace.fire();
    EXPECT_EQ(net.debugSent, (std::vector<std::string>{"a", "b"}));
    paced.debugLog("c");
    ASSERT_TRUE(pace.active());
    paced.sendHello(); // what was traced before goes first
    EXPECT_EQ(net.debugSent, (std::vector<std::string>{"a", "b", "c", "\x01"}));
    pace.fire();
    EXPECT_EQ(net.debugSent.size(), 4u);
}

TEST_F(DebugFixture, OnlyTheMonitorsActivationCounts) {
    struct Case {
        std::string data, address;
        uint16_t port;
    };
    for (const Case& c :
         {Case{"", "127.0.0.1", kMonitor}, Case{"\x01", "127.0.0.1", kMonitor},
          Case{"x\x02", "127.0.0.1", kMonitor}, Case{"\x02", "127.0.0.2", kMonitor},
          Case{"\x02", "127.0.0.1", kMonitor + 1}, Case{"\x02", "127.0.0.1", 2666}}) {
        answer(c.data, c.address, c.port);
        EXPECT_FALSE(debug.tracing()) << c.address << ":" << c.port;
    }
    debug.handleActivation(); // nothing waiting
    EXPECT_EQ(activations.count, 0);
    answer(std::string("\x02\x00junk", 6) + std::string(65000, 'z'));
    EXPECT_TRUE(debug.tracing());
}

// Any user may bind the monitor's port: one that repeats its answer, while the window's box
// is open or after it was closed, only keeps the traces on. The next start-up asks again.
TEST_F(DebugFixture, TheActivationIsReportedOncePerStartUp) {
    int nested = 0;
    activations.onActivated = [&] {
        while (nested < 3) {
            ++nested;
            answer("\x02");
        }
    };
    for (int round = 0; round < 6; ++round)
        answer("\x02");
    EXPECT_EQ(nested, 3);
    EXPECT_EQ(activations.count, 1);
    EXPECT_TRUE(debug.tracing());

    debug.reset();
    EXPECT_FALSE(debug.tracing());
    answer("\x02");
    answer("\x02");
    EXPECT_EQ(activations.count, 2);
    EXPECT_TRUE(debug.tracing());
}

TEST_F(DebugFixture, NothingGoesOutWhileTheSocketLayerIsShutDown) {
    answer("\x02");
    net.netDone();
    debug.sendHello();
    debug.debugLog("lost");
    debug.flush();
    EXPECT_TRUE(net.debugSent.empty());
}

} // namespace
