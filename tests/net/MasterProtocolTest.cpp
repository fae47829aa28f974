#include "tests/support/ProtocolRig.h"
#include <gtest/gtest.h>
#include <random>
#include <utility>

using namespace vandrel;
using namespace vandrel::test;
using namespace std::string_literals;

namespace {

const std::string kLfNul = "\n\0"s;

std::string record(const std::string& ip, const std::string& host, const std::string& map,
                   char type, char players, char max) {
    return "L" + ip + "\r" + host + "\r" + map + "\r" + type + "\r" + players + "\r" + max + "\r\n";
}
std::string recordMessage(const std::string& ip, const std::string& host = "host",
                          const std::string& map = "dm2", char type = '0') {
    return record(ip, host, map, type, '3', '8') + '\0';
}

struct MasterProtocolTest : ::testing::Test, ProtocolRig {
    static constexpr uint16_t kProbePort = 4567;
    MasterProtocolTest() : ProtocolRig(kProbePort, 5000) {}

    void feed(const std::string& bytes) { proto.processMessage(bytes); }
    std::vector<std::string> traces() const { return p.trace.traces; }
};

// A listing as the master sends it after the version request.
std::string listing() {
    return "V076"s + kLfNul + recordMessage("1.2.3.4", "^1Red", "dm2", '0') +
           recordMessage("10.0.0.1", "two", "ra1", '3') + "K" + kLfNul +
           recordMessage("9.9.9.9", "three", "dm6", '5') + "E" + kLfNul;
}

} // namespace

TEST_F(MasterProtocolTest, CutsRecordsIntoServers) {
    struct Case {
        std::string record;
        std::string ip, hostname, map, type, load;
    };
    const Case cases[] = {
        {"L1.2.3.4\r^1Red\rdm2\r0\r3\r8\r\n", "1.2.3.4", "^1Red", "dm2", "DM", "3/8"},
        {record("a", "b", "c", '2', '0', '4'), "a", "b", "c", "TDM", "0/4"},
        {record("a", "b", "c", '3', '1', '2'), "a", "b", "c", "CTF", "1/2"},
        {record("a", "b", "c", '4', '1', '2'), "a", "b", "c", "RAIL", "1/2"},
        {record("a", "b", "c", '6', '1', '2'), "a", "b", "c", "PRAC", "1/2"},
        {record("a", "b", "c", '7', '1', '2'), "a", "b", "c", "DOM", "1/2"},
        {record("a", "b", "c", '1', '1', '2'), "a", "b", "c", "1", "1/2"},
        {record("a", "b", "c", '5', '1', '2'), "a", "b", "c", "5", "1/2"},
        {record("a", "b", "c", 'X', '1', '2'), "a", "b", "c", "X", "1/2"},
        // Load characters are taken as they stand.
        {record("a", "b", "c", '0', 'A', ' '), "a", "b", "c", "DM", "A/ "},
        // No CR at all: empty fields, the first character is the type code.
        {"Lxyz\n", "", "", "", "x", "z/"},
        // A missing CR leaves the field empty; the rest is cut from the same text.
        {"L1.2.3.4\rhost\rdm2 0 3 8\n", "1.2.3.4", "host", "", "d", "2/0"},
        // Too short for the type and load positions.
        {"L1.2.3.4\rhost\rmap\r0\n", "1.2.3.4", "host", "map", "DM", "/"},
        {"L1.2.3.4\rhost\rmap\r", "1.2.3.4", "host", "map", "", "/"},
        {"L", "", "", "", "", "/"},
        {"", "", "", "", "", "/"},
        // An LF inside a field is just a character.
        {"La\rho\nst\rmap\r0\r1\r2\r\n", "a", "ho\nst", "map", "DM", "1/2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.record));
        state.list.clear();
        proto.AddServ(c.record);
        ASSERT_EQ(state.list.servs().size(), 1u);
        const TServ& s = state.list.servs()[0];
        EXPECT_EQ(s.ip, c.ip);
        EXPECT_EQ(s.hostname, c.hostname);
        EXPECT_EQ(s.map, c.map);
        EXPECT_EQ(s.type, c.type);
        EXPECT_EQ(s.load, c.load);
        EXPECT_EQ(s.ping, -1);
    }
}

TEST_F(MasterProtocolTest, NewServerIsProbedAndLoggedWhenLogsAreOn) {
    feed(recordMessage("1.2.3.4"));
    ASSERT_EQ(p.sockets.datagrams.size(), 1u);
    EXPECT_EQ(p.sockets.datagrams[0].ip, "1.2.3.4");
    EXPECT_EQ(p.sockets.datagrams[0].data, "\x00\x01\x05\x01\x48"s);
    EXPECT_EQ(p.sockets.datagrams[0].port, kProbePort);
    EXPECT_TRUE(p.output.logged.empty());

    p.output.logs = true;
    clock.advance(7);
    feed(recordMessage("1.2.3.4"));
    // Duplicates are kept, each with its log line; the address's one probe serves both.
    ASSERT_EQ(state.list.servs().size(), 2u);
    EXPECT_EQ(p.sockets.datagrams.size(), 1u);
    ASSERT_EQ(p.output.logged.size(), 1u);
    EXPECT_EQ(p.output.logged[0], state.list.servs()[1]);
}

TEST_F(MasterProtocolTest, LogLineKeepsItsServerWhenTheListIsEmptiedMeanwhile) {
    p.output.logs = true;
    // The log's message box lets a lost connection empty the list under the call.
    p.output.onAppendServerLog = [&] { state.list.clear(); };
    feed(recordMessage("1.2.3.4", "^1Red"));
    ASSERT_EQ(p.output.logged.size(), 1u);
    EXPECT_EQ(p.output.logged[0].hostname, "^1Red");
}

TEST_F(MasterProtocolTest, ServerRecordIsTracedAddedAndDrawn) {
    size_t shownAtDraw = 0;
    p.list.onDrawServs = [&] { shownAtDraw = state.list.servs().size(); };
    feed(recordMessage("1.2.3.4"));
    EXPECT_EQ(p.log.calls, (std::vector<std::string>{"DebugLog:  Server information recieved",
                                                     "UdpSendTo:1.2.3.4:4567", "DrawServs"}));
    EXPECT_EQ(shownAtDraw, 1u);
    EXPECT_EQ(proto.pending(), "");
}

TEST_F(MasterProtocolTest, VersionReplyConnectsAndStartsTheListing) {
    clock.t = 0xFFFFF000u; // the keep-alive time wraps
    p.sockets.localIp = "192.168.1.7";
    bool gatesOpenAtCheck = false;
    p.refresher.onCheckServers = [&] {
        gatesOpenAtCheck = link.refreshAllowed() && link.connected();
    };
    feed("V076"s + kLfNul);
    EXPECT_EQ(p.status.panels[1], "Revodu Version: 0.76");
    EXPECT_TRUE(link.connected());
    EXPECT_EQ(link.keepAliveAt(), 0xFFFFF000u + 60000u);
    EXPECT_EQ(link.localIp(), "192.168.1.7");
    EXPECT_EQ(p.status.ipMemo, "192.168.1.7");
    EXPECT_TRUE(p.status.ipMemoVisible);
    EXPECT_EQ(p.status.panels[0], "IP address:");
    EXPECT_EQ(p.refresher.checks, 1);
    EXPECT_TRUE(gatesOpenAtCheck);
    EXPECT_EQ(p.log.calls.back(), "CheckServers");
    EXPECT_EQ(p.log.calls.front(), "DebugLog:  NFK Version recieved");
    EXPECT_EQ(proto.pending(), "");

    feed("V123"s + kLfNul);
    EXPECT_EQ(p.status.panels[1], "Revodu Version: 1.23");
    EXPECT_EQ(p.refresher.checks, 2);
}

TEST_F(MasterProtocolTest, EndOfListOpensGateTwoAndRedraws) {
    struct Case {
        bool half1;
        uint8_t hot;
        bool buttonRedraw;
    };
    for (const Case c :
         {Case{true, 2, true}, Case{false, 2, false}, Case{true, 1, false}, Case{true, 0, false}}) {
        SCOPED_TRACE(::testing::Message() << c.half1 << " " << int(c.hot));
        p.log.clear();
        link.listRequested(clock.t);
        if (c.half1) link.openRequestGate();
        p.button.hot = c.hot == 2;
        feed("E"s + kLfNul);
        EXPECT_TRUE(link.listGateOpen());
        std::vector<std::string> expected{"DebugLog:--Server check complete",
                                          "DebugLog:Refresh is half-enabled 2", "DrawServs"};
        if (c.buttonRedraw) expected.push_back("RefreshButtonRedraw");
        EXPECT_EQ(p.log.calls, expected);
    }
    // Outside a listing the gate is already open; the list is redrawn all the same.
    p.log.clear();
    feed("E"s + kLfNul);
    EXPECT_TRUE(p.log.has("DrawServs"));
}

TEST_F(MasterProtocolTest, KeepAliveAnswerIsOnlyTraced) {
    feed("K"s + kLfNul);
    EXPECT_EQ(p.log.calls, std::vector<std::string>{"DebugLog:Ping?Pong!"});
    EXPECT_EQ(proto.pending(), "");
}

TEST_F(MasterProtocolTest, OneChunkWithAWholeListingIsHandledInOrder) {
    feed(listing());
    EXPECT_EQ(traces(),
              (std::vector<std::string>{"  NFK Version recieved", "  Server information recieved",
                                        "  Server information recieved", "Ping?Pong!",
                                        "  Server information recieved", "--Server check complete",
                                        "Refresh is half-enabled 2"}));
    ASSERT_EQ(state.list.servs().size(), 3u);
    EXPECT_EQ(state.list.servs()[0].hostname, "^1Red");
    EXPECT_EQ(state.list.servs()[1].type, "CTF");
    EXPECT_EQ(state.list.servs()[2].type, "5");
    EXPECT_EQ(p.list.draws, 4); // one per record, one at the end
    EXPECT_EQ(proto.pending(), "");
}

// Every way of cutting the stream gives what one chunk gives.
TEST(MasterProtocolFraming, ChunkingDoesNotChangeTheOutcome) {
    const std::string stream = listing();
    using Run = ProtocolRig;
    Run whole;
    whole.proto.processMessage(stream);

    const auto expectSame = [&](Run& run) {
        EXPECT_EQ(run.p.log.calls, whole.p.log.calls);
        EXPECT_EQ(run.state.list.servs(), whole.state.list.servs());
        EXPECT_EQ(run.proto.pending(), "");
    };
    for (size_t cut = 0; cut <= stream.size(); ++cut) {
        SCOPED_TRACE(cut);
        Run run;
        run.proto.processMessage(stream.substr(0, cut));
        run.proto.processMessage(stream.substr(cut));
        expectSame(run);
    }
    {
        SCOPED_TRACE("bytes");
        Run run;
        for (char c : stream)
            run.proto.processMessage(std::string(1, c));
        expectSame(run);
    }
    std::mt19937 rng(1234);
    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE(round);
        Run run;
        for (size_t at = 0; at < stream.size();) {
            const size_t n = std::uniform_int_distribution<size_t>(0, 12)(rng);
            run.proto.processMessage(stream.substr(at, n));
            at += n;
        }
        expectSame(run);
    }
}

TEST_F(MasterProtocolTest, MessageSplitBetweenLfAndNulWaitsForTheNul) {
    feed("K\n");
    EXPECT_TRUE(p.log.calls.empty());
    EXPECT_EQ(proto.pending(), "K\n");
    feed(""); // a failed receive
    EXPECT_TRUE(p.log.calls.empty());
    EXPECT_EQ(proto.pending(), "K\n");
    feed("\0"s);
    EXPECT_EQ(traces(), std::vector<std::string>{"Ping?Pong!"});
    EXPECT_EQ(proto.pending(), "");
}

TEST_F(MasterProtocolTest, FixedLengthMessagesAreRemovedByTheirLength) {
    // A short version reply reads what is there and takes up to six bytes, here into the 'K'.
    feed("V7"s + kLfNul + "K" + kLfNul);
    EXPECT_EQ(p.status.panels[1], "Revodu Version: 7.\n\0"s);
    EXPECT_FALSE(p.log.has("DebugLog:Ping?Pong!"));
    EXPECT_EQ(proto.pending(), "\0"s);

    // A version reply cut off by the end of the buffer: nothing past it is read.
    proto.reset();
    feed("V"s + kLfNul);
    EXPECT_EQ(p.status.panels[1], "Revodu Version: \n.\0"s);
    EXPECT_EQ(proto.pending(), "");
}

TEST_F(MasterProtocolTest, UnknownKindsAreSkippedThroughTheirLfNul) {
    feed("Zjunk"s + kLfNul + kLfNul + "?" + "\n" + "x" + kLfNul + "K" + kLfNul + "Q");
    EXPECT_EQ(traces(), std::vector<std::string>{"Ping?Pong!"});
    EXPECT_EQ(p.list.draws, 0);
    EXPECT_EQ(proto.pending(), "Q");
    feed("more" + kLfNul + "K" + kLfNul);
    EXPECT_EQ(traces().size(), 2u);
    EXPECT_EQ(proto.pending(), "");
}

TEST_F(MasterProtocolTest, EndlessMessageIsCappedAndTheStreamRecovers) {
    constexpr size_t cap = MasterProtocol::kPendingCap;
    const std::string piece(64 * 1024, 'x');
    feed("L");
    for (size_t sent = 1; sent < cap + 3 * piece.size(); sent += piece.size()) {
        feed(piece);
        ASSERT_LE(proto.pending().size(), cap);
    }
    feed("tail" + kLfNul + "K" + kLfNul);
    // The oversized record is dropped whole; what follows it is framed as usual.
    EXPECT_TRUE(state.list.servs().empty());
    EXPECT_EQ(traces(), std::vector<std::string>{"Ping?Pong!"});
    EXPECT_EQ(proto.pending(), "");
}

TEST_F(MasterProtocolTest, CapKeepsALastLfWhoseNulIsStillToCome) {
    feed("L" + std::string(MasterProtocol::kPendingCap, 'x') + "\n");
    EXPECT_LE(proto.pending().size(), 2u);
    feed("\0"s + "E" + kLfNul);
    EXPECT_TRUE(state.list.servs().empty());
    EXPECT_TRUE(link.listGateOpen());
    EXPECT_EQ(traces().size(), 2u); // only the 'E'
    EXPECT_EQ(proto.pending(), "");
}

TEST_F(MasterProtocolTest, ManyMessagesInOneBigChunkAreNotCapped) {
    std::string big;
    while (big.size() <= MasterProtocol::kPendingCap)
        big += "K" + kLfNul;
    feed(big + "K");
    EXPECT_EQ(traces().size(), big.size() / 3);
    EXPECT_EQ(proto.pending(), "K");
}

TEST_F(MasterProtocolTest, PendingEmptiedByStartUpIsScannedAfresh) {
    feed("xxxxxxxx");
    proto.reset(); // start-up on a reconnect
    feed("K"s + kLfNul + "yyyyyy");
    EXPECT_EQ(traces(), std::vector<std::string>{"Ping?Pong!"});
    EXPECT_EQ(proto.pending(), "yyyyyy");
}

// Start-up run from inside a handler (in a box's event loop) empties Pending: the running call
// frames nothing more of it, and the next chunk is framed from its start. Chunks that arrive
// meanwhile wait in the connection (ConnectionTest).
TEST_F(MasterProtocolTest, PendingEmptiedInsideAHandlerEndsTheRunningCall) {
    bool started = false;
    p.list.onDrawServs = [&] {
        if (!std::exchange(started, true)) proto.reset();
    };
    feed(recordMessage("1.2.3.4") + "E" + kLfNul + "K");
    EXPECT_EQ(traces(), std::vector<std::string>{"  Server information recieved"});
    EXPECT_EQ(proto.pending(), "");
    // Longer than what the running call had framed, so an old offset would land in it.
    feed("K"s + kLfNul + recordMessage("5.6.7.8", std::string(40, 'h')));
    EXPECT_EQ(traces(), (std::vector<std::string>{"  Server information recieved", "Ping?Pong!",
                                                  "  Server information recieved"}));
    ASSERT_EQ(state.list.servs().size(), 2u);
    EXPECT_EQ(state.list.servs()[1].ip, "5.6.7.8");
    EXPECT_EQ(proto.pending(), "");
}

TEST_F(MasterProtocolTest, PendingEmptiedInsideAHandlerDoesNotDerailFraming) {
    p.output.logs = true;
    p.output.onAppendServerLog = [&] {
        proto.reset(); // a reconnect's start-up under the log's message box
        state.list.clear();
    };
    feed(recordMessage("1.2.3.4") + recordMessage("5.6.7.8") + "K");
    EXPECT_TRUE(state.list.servs().empty());
    feed(""s);
    feed("K"s + kLfNul);
    EXPECT_TRUE(p.log.has("DebugLog:Ping?Pong!"));
    EXPECT_EQ(proto.pending(), "");
}
