#include "tests/support/ConnectionHarness.h"
#include <gtest/gtest.h>

using namespace vandrel;
using namespace vandrel::test;

namespace {

struct PingFixture : ::testing::Test {
    State state;
    FakeClock clock;
    FakeSocketLayer net;
    WindowFakes fakes;
    RecordingList& list = fakes.list;
    static constexpr uint16_t kProbePort = 30111;
    Ping ping{{state.list, clock, net, fakes.view}, kProbePort};

    // A record of the listing, probed as the session does.
    void add(const std::string& ip) {
        Server s;
        s.ip = ip;
        s.ping = ping.probe(ip);
        state.list.append(s);
    }
    void newListing() {
        state.list.clear();
        ping.newListing();
    }
    void reply(const std::string& ip, uint16_t port = kProbePort, std::string data = "pong",
               std::optional<uint32_t> age = std::nullopt) {
        net.udpIn.push_back({ip, std::move(data), port, age});
        ping.handleReply();
    }
};

TEST_F(PingFixture, HalfTheRoundTripCappedAt999) {
    struct Case {
        uint32_t afterMs;
        int32_t ping;
    };
    for (Case c : {Case{57, 28},
                   {1, 0},
                   {0, 0},
                   {1998, 999},
                   {1999, 999},
                   {2000, 999},
                   {4000000000u, 999}}) {
        newListing();
        add("10.0.0.1");
        clock.advance(c.afterMs);
        reply("10.0.0.1");
        EXPECT_EQ(state.list.servs()[0].ping, c.ping) << c.afterMs << " ms";
    }
    EXPECT_EQ(list.draws, 7);
}

// The answer's receive stamp ends the round trip, however long it waited to be read.
TEST_F(PingFixture, TheRoundTripEndsWhenTheAnswerWasReceived) {
    struct Case {
        uint32_t start, afterMs;
        std::optional<uint32_t> age;
        int32_t ping;
    };
    for (Case c : {Case{100000, 760, 700, 30},
                   {100000, 760, std::nullopt, 380}, // no stamp: now
                   {100000, 760, 760, 0},
                   {100000, 760, 761, 380}, // received before the probe went out
                   {100000, 3000, 100, 999},
                   {0xFFFFFFF0u, 0x30, 0x10, 0x10}}) { // across the wrap
        newListing();
        clock.t = c.start;
        add("10.0.0.1");
        clock.advance(c.afterMs);
        reply("10.0.0.1", kProbePort, "pong", c.age);
        EXPECT_EQ(state.list.servs()[0].ping, c.ping) << c.afterMs << " ms, " << c.age.value_or(-1);
    }
}

TEST_F(PingFixture, MeasuredAcrossTheWrapOfTheTickCounter) {
    clock.t = 0xFFFFFFF0u;
    add("10.0.0.1");
    clock.advance(0x30); // now 0x20
    reply("10.0.0.1");
    EXPECT_EQ(state.list.servs()[0].ping, 0x30 / 2);
}

TEST_F(PingFixture, DatagramsThatMatchNoProbeChangeNothing) {
    add("10.0.0.1");
    clock.advance(40);
    reply("10.0.0.1", kProbePort + 1); // another port
    reply("10.0.0.1", 10003);          // the default port, not the probe port here
    reply("10.0.0.2");                 // not listed
    reply("10.0.0.10");                // a longer text that starts alike
    reply(" 10.0.0.1");                // not the exact text
    reply("10.0.0.1", kProbePort, ""); // empty: not reported
    ping.handleReply();                // nothing waiting
    EXPECT_EQ(state.list.servs()[0].ping, -1);
    EXPECT_EQ(list.draws, 0);
    reply("10.0.0.1", kProbePort, std::string(65536, 'x')); // any content counts
    EXPECT_EQ(state.list.servs()[0].ping, 20);
}

// The records of one address share its one probe and its answer, those that come after the
// answer too.
TEST_F(PingFixture, TheRecordsOfAnAddressShareItsProbeAndItsAnswer) {
    add("10.0.0.1");
    add("10.0.0.2");
    add("10.0.0.1");
    ASSERT_EQ(net.udpSent.size(), 2u);
    clock.advance(100);
    reply("10.0.0.1");
    EXPECT_EQ(state.list.servs()[0].ping, 50);
    EXPECT_EQ(state.list.servs()[1].ping, -1);
    EXPECT_EQ(state.list.servs()[2].ping, 50);
    EXPECT_EQ(list.draws, 1);
    add("10.0.0.1");
    EXPECT_EQ(state.list.servs()[3].ping, 50);
    EXPECT_EQ(net.udpSent.size(), 2u);
    EXPECT_EQ(ping.unanswered(), 1u); // 10.0.0.2's

    // Sorted meanwhile: the answer still finds every record of its address.
    state.list.sort(Column::Ip, true); // 10.0.0.2 first
    clock.advance(20);
    reply("10.0.0.2");
    EXPECT_EQ(state.list.servs()[0].ping, 60);
    EXPECT_EQ(ping.unanswered(), 0u);
}

// Past the send rate's burst a probe waits: an answer before it has gone out answers nothing.
TEST_F(PingFixture, NoAnswerCountsBeforeItsProbeWentOut) {
    for (uint32_t i = 0; i < Ping::kBurst; ++i)
        add("10.1." + std::to_string(i / 256) + "." + std::to_string(i % 256));
    add("10.0.0.1");
    ASSERT_TRUE(ping.holding());
    reply("10.0.0.1", kProbePort, "pong", 0);
    EXPECT_EQ(state.list.servs().back().ping, -1);
    clock.advance(1);
    ping.sendHeld();
    ASSERT_FALSE(ping.holding());
    clock.advance(30);
    reply("10.0.0.1");
    EXPECT_EQ(state.list.servs().back().ping, 15); // timed from its sending
}

// A server answering twice keeps its first value instead of one measured from tick 0.
TEST_F(PingFixture, ASecondAnswerKeepsTheFirstValue) {
    add("10.0.0.1");
    clock.advance(57);
    reply("10.0.0.1");
    clock.advance(5000);
    reply("10.0.0.1");
    EXPECT_EQ(state.list.servs()[0].ping, 28);
    EXPECT_EQ(list.draws, 1);
}

TEST_F(PingFixture, ALateAnswerMeetsTheNextListingsRecord) {
    add("10.0.0.1");
    clock.advance(300);
    state.list.clear(); // the next list request
    reply("10.0.0.1");  // while the list is empty
    EXPECT_EQ(list.draws, 0);
    ping.newListing(); // its first record
    add("10.0.0.1");
    clock.advance(10);
    reply("10.0.0.1"); // the first listing's answer, measured against the new record
    EXPECT_EQ(state.list.servs()[0].ping, 5);
}

} // namespace
