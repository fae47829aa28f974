// What the session does with what the framer reports: each record probed, appended, logged and
// drawn; the version reply and the end of the list acted on by the connection.
#include "tests/support/ConnectionHarness.h"
#include <gtest/gtest.h>

using namespace vandrel;
using namespace vandrel::test;
using namespace std::string_literals;

namespace {

const std::string kLfNul = "\n\0"s;

// The window's calls from `from` on.
std::vector<std::string> since(const ConnectionHarness& h, size_t from) {
    return {h.fakes.log.calls.begin() + long(from), h.fakes.log.calls.end()};
}

struct SessionReportsTest : ::testing::Test {
    static constexpr uint16_t kProbePort = 4567;
    ConnectionHarness h{kMasterPort, kProbePort};

    int sent(const std::string& request) const {
        return int(std::count(h.net.tcpSent.begin(), h.net.tcpSent.end(), request));
    }
};

TEST_F(SessionReportsTest, NewServerIsProbedAndLoggedWhenLogsAreOn) {
    h.receive(record("1.2.3.4"));
    ASSERT_EQ(h.net.udpSent.size(), 1u);
    EXPECT_EQ(h.net.udpSent[0].address, "1.2.3.4");
    EXPECT_EQ(h.net.udpSent[0].data, "\x00\x01\x05\x01\x48"s);
    EXPECT_EQ(h.net.udpSent[0].port, kProbePort);
    EXPECT_TRUE(h.fakes.output.logged.empty());

    h.fakes.output.logs = true;
    h.clock.advance(7);
    h.receive(record("1.2.3.4"));
    // Duplicates are kept, each with its log line; the address's one probe serves both.
    ASSERT_EQ(h.state.list.servs().size(), 2u);
    EXPECT_EQ(h.net.udpSent.size(), 1u);
    ASSERT_EQ(h.fakes.output.logged.size(), 1u);
    EXPECT_EQ(h.fakes.output.logged[0], h.state.list.servs()[1]);
}

TEST_F(SessionReportsTest, ServerRecordIsProbedAndAddedBeforeItIsDrawn) {
    size_t shownAtDraw = 0, probedAtDraw = 0;
    h.fakes.list.onDrawServs = [&] {
        shownAtDraw = h.state.list.servs().size();
        probedAtDraw = h.net.udpSent.size();
    };
    h.receive(record("1.2.3.4"));
    EXPECT_EQ(h.fakes.log.calls, std::vector<std::string>{"DrawServs"});
    EXPECT_EQ(shownAtDraw, 1u);
    EXPECT_EQ(probedAtDraw, 1u);
}

TEST_F(SessionReportsTest, LogLineKeepsItsServerWhenTheListIsEmptiedMeanwhile) {
    h.fakes.output.logs = true;
    // The log's message box lets a lost connection empty the list under the call.
    h.fakes.output.onAppendServerLog = [&] { h.state.list.clear(); };
    h.receive(record("1.2.3.4", "^1Red"));
    ASSERT_EQ(h.fakes.output.logged.size(), 1u);
    EXPECT_EQ(h.fakes.output.logged[0].hostname, "^1Red");
}

TEST_F(SessionReportsTest, VersionReplyConnectsAndStartsTheListing) {
    h.startUp();
    h.tcp(kFdConnect);
    h.clock.t = 0xFFFFF000u; // the keep-alive time wraps
    h.net.localIp = "192.168.1.7";
    h.receive("V076"s + kLfNul);
    RecordingStatusBar& status = h.fakes.status;
    EXPECT_EQ(status.panels[1], "Revodu Version: 0.76");
    EXPECT_TRUE(h.link.connected());
    EXPECT_EQ(h.link.keepAliveAt(), 0xFFFFF000u + 60000u);
    EXPECT_EQ(h.link.localIp(), "192.168.1.7");
    EXPECT_EQ(status.ipMemo, "192.168.1.7");
    EXPECT_TRUE(status.ipMemoVisible);
    EXPECT_EQ(status.panels[0], "IP address:");
    // Asked for with both gates open, which the request closes again.
    EXPECT_EQ(sent("?G\r\n"), 1);
    EXPECT_FALSE(h.link.refreshAllowed());

    // Another one once a refresh may run.
    h.completeListing();
    h.clock.advance(LinkState::kRequestGateMs);
    h.conn.tick();
    h.receive("V123"s + kLfNul);
    EXPECT_EQ(status.panels[1], "Revodu Version: 1.23");
    EXPECT_EQ(sent("?G\r\n"), 2);
}

// A short version reply shows what the buffer held, here the start of the next message.
TEST_F(SessionReportsTest, AShortVersionReplyShowsWhatIsThere) {
    h.startUp();
    h.tcp(kFdConnect);
    h.receive("V7"s + kLfNul + "K" + kLfNul);
    EXPECT_EQ(h.fakes.status.panels[1], "Revodu Version: 7.\n\0"s);
}

// The button is redrawn when the pointer is on it and the end of the list opened both gates.
TEST(SessionReports, EndOfListOpensGateTwoAndRedraws) {
    struct Case {
        bool half1, hot, buttonRedraw;
    };
    for (const Case c :
         {Case{true, true, true}, Case{false, true, false}, Case{true, false, false}}) {
        SCOPED_TRACE(::testing::Message() << c.half1 << " " << c.hot);
        ConnectionHarness h;
        h.connect(); // the first listing asked for
        h.pointerOnRefresh(c.hot);
        if (c.half1) {
            h.clock.advance(LinkState::kRequestGateMs);
            h.conn.tick();
            ASSERT_TRUE(h.link.requestGateOpen());
        }
        size_t from = h.fakes.log.calls.size();
        h.completeListing();
        EXPECT_TRUE(h.link.listGateOpen());
        std::vector<std::string> expected{"DrawServs"};
        if (c.buttonRedraw) expected.push_back("RefreshButtonRedraw");
        EXPECT_EQ(since(h, from), expected);

        // Outside a listing the gate is already open; the list is redrawn all the same.
        from = h.fakes.log.calls.size();
        h.completeListing();
        EXPECT_EQ(since(h, from), expected);
    }
}

} // namespace
