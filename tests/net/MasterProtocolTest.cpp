/*
 * Feeds byte chunks to the master protocol and checks what it frames, traces and reports. Bytes
 * collect in Pending until a message is complete; the message is then taken off the front and
 * handled, and an unfinished tail waits for the next chunk. Records and unknown kinds run to LF
 * NUL, while a version reply is taken by length. The rig logs traces and reports in one sequence,
 * so the tests can check their order as well as the resulting server list.
 */
#include "tests/support/ProtocolRig.h"
#include <gtest/gtest.h>
#include <random>
#include <utility>

using namespace vandrel;
using namespace vandrel::test;
using namespace std::string_literals;

namespace {

// The s suffix keeps the NUL, where a plain C string would end, so this holds two characters.
const std::string kLfNul = "\n\0"s;

std::string record(const std::string& ip, const std::string& host, const std::string& map,
                   char type, char players, char max) {
    // Type, players and max are one character each, so they sit at fixed distances after the map's
    // CR: 0, 2 and 4.
    return "L" + ip + "\r" + host + "\r" + map + "\r" + type + "\r" + players + "\r" + max + "\r\n";
}
std::string recordMessage(const std::string& ip, const std::string& host = "host",
                          const std::string& map = "dm2", char type = '0') {
    // The NUL belongs to the framing, not to the record text that serverFromRecord is given.
    return record(ip, host, map, type, '3', '8') + '\0';
}

// The rig is a separate base so that the chunking test can also create fresh ones, one for each
// run.
struct MasterProtocolTest : ::testing::Test, ProtocolRig {
    void feed(const std::string& bytes) { proto.processMessage(bytes); }
    std::vector<std::string> traces() const { return trace.traces; }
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
    // The last three values are read at offsets 0, 2 and 4 of what is left after the fields are
    // cut. For "dm2 0 3 8" without a CR that gives 'd', '2' and '0', hence type "d" and load
    // "2/0". A position past the end gives an empty part, so "xyz" and its LF give "z/". Type
    // codes without a name, such as 1, 5 and X, stay as they are.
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
        const Server s = serverFromRecord(c.record);
        EXPECT_EQ(s.ip, c.ip);
        EXPECT_EQ(s.hostname, c.hostname);
        EXPECT_EQ(s.map, c.map);
        EXPECT_EQ(s.type, c.type);
        EXPECT_EQ(s.load, c.load);
        // The record carries no ping, so the field keeps -1, the value for not measured.
        EXPECT_EQ(s.ping, -1);
    }
}

TEST_F(MasterProtocolTest, ServerRecordIsTracedThenReported) {
    feed(recordMessage("1.2.3.4"));
    // One log takes both kinds of call, so this also fixes that the trace comes before the report.
    EXPECT_EQ(log.calls, (std::vector<std::string>{"DebugLog:  Server information recieved",
                                                   "serverListed:1.2.3.4"}));
    EXPECT_EQ(state.list.servs()[0].hostname, "host");
    EXPECT_EQ(proto.pending(), "");
}

TEST_F(MasterProtocolTest, VersionReplyIsTracedThenReportedWithItsThreeCharacters) {
    feed("V076"s + kLfNul);
    feed("V123"s + kLfNul);
    EXPECT_EQ(log.calls,
              (std::vector<std::string>{"DebugLog:  NFK Version recieved", "versionReceived:076",
                                        "DebugLog:  NFK Version recieved", "versionReceived:123"}));
    EXPECT_EQ(proto.pending(), "");
}

TEST_F(MasterProtocolTest, EndOfListIsTracedThenReported) {
    feed("E"s + kLfNul);
    EXPECT_EQ(log.calls,
              (std::vector<std::string>{"DebugLog:--Server check complete",
                                        "DebugLog:Refresh is half-enabled 2", "listEnded"}));
}

TEST_F(MasterProtocolTest, KeepAliveAnswerIsOnlyTraced) {
    feed("K"s + kLfNul);
    EXPECT_EQ(log.calls, std::vector<std::string>{"DebugLog:Ping?Pong!"});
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
    // The keep-alive answer between the second and third record does not end the listing.
    EXPECT_EQ(state.list.servs()[2].type, "5");
    EXPECT_EQ(listed(), 3u);
    EXPECT_EQ(log.calls.back(), "listEnded");
    EXPECT_EQ(proto.pending(), "");
}

// Every way of cutting the stream gives what one chunk gives.
TEST(MasterProtocolFraming, ChunkingDoesNotChangeTheOutcome) {
    const std::string stream = listing();
    using Run = ProtocolRig;
    Run whole;
    whole.proto.processMessage(stream);

    const auto expectSame = [&](Run& run) {
        EXPECT_EQ(run.log.calls, whole.log.calls);
        EXPECT_EQ(run.state.list.servs(), whole.state.list.servs());
        EXPECT_EQ(run.proto.pending(), "");
    };
    // Both ends are included, so one of the two chunks is empty in the first and last round. The
    // cuts also fall between an LF and its NUL.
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
    // The fixed seed repeats the same cuts on each run, so a failure can be reproduced.
    std::mt19937 rng(1234);
    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE(round);
        Run run;
        for (size_t at = 0; at < stream.size();) {
            const size_t n = std::uniform_int_distribution<size_t>(0, 12)(rng);
            // substr shortens the last piece by itself. The step may carry the position past the
            // end, but the loop condition stops before substr is called with it.
            run.proto.processMessage(stream.substr(at, n));
            at += n;
        }
        expectSame(run);
    }
}

TEST_F(MasterProtocolTest, MessageSplitBetweenLfAndNulWaitsForTheNul) {
    // An LF alone may be part of a field, so the message is not complete before the NUL arrives.
    feed("K\n");
    EXPECT_TRUE(log.calls.empty());
    EXPECT_EQ(proto.pending(), "K\n");
    feed(""); // a failed receive
    EXPECT_TRUE(log.calls.empty());
    EXPECT_EQ(proto.pending(), "K\n");
    feed("\0"s);
    EXPECT_EQ(traces(), std::vector<std::string>{"Ping?Pong!"});
    EXPECT_EQ(proto.pending(), "");
}

TEST_F(MasterProtocolTest, FixedLengthMessagesAreRemovedByTheirLength) {
    // A short version reply reads what is there and takes up to six bytes, here into the 'K'.
    feed("V7"s + kLfNul + "K" + kLfNul);
    // The chunk is V 7 LF NUL K LF NUL, seven bytes. The version is the three characters after the
    // V, here 7 LF NUL, and six bytes are removed, which leaves only the last NUL.
    EXPECT_EQ(reports.versions.back(), "7\n\0"s);
    EXPECT_FALSE(log.has("DebugLog:Ping?Pong!"));
    EXPECT_EQ(proto.pending(), "\0"s);

    // A version reply cut off by the end of the buffer: nothing past it is read.
    proto.reset();
    feed("V"s + kLfNul);
    // Only three bytes are there, so the version is the two after the V and all three are removed.
    EXPECT_EQ(reports.versions.back(), "\n\0"s);
    EXPECT_EQ(proto.pending(), "");
}

TEST_F(MasterProtocolTest, UnknownKindsAreSkippedThroughTheirLfNul) {
    // Skipped in turn are "Zjunk", a message with nothing before its LF NUL, and "?" LF "x", whose
    // inner LF has no NUL after it and so ends nothing. The K is then handled and the Q stays as
    // the start of an unfinished message.
    feed("Zjunk"s + kLfNul + kLfNul + "?" + "\n" + "x" + kLfNul + "K" + kLfNul + "Q");
    EXPECT_EQ(traces(), std::vector<std::string>{"Ping?Pong!"});
    EXPECT_EQ(listed(), 0u);
    EXPECT_EQ(proto.pending(), "Q");
    // This completes "Qmore", which is skipped as one message, so only the K adds a trace.
    feed("more" + kLfNul + "K" + kLfNul);
    EXPECT_EQ(traces().size(), 2u);
    EXPECT_EQ(proto.pending(), "");
}

TEST_F(MasterProtocolTest, EndlessMessageIsCappedAndTheStreamRecovers) {
    constexpr size_t cap = MasterProtocol::kPendingCap;
    const std::string piece(64 * 1024, 'x');
    feed("L");
    // Counting starts at 1 for the L already sent. The loop runs well past the cap, so bytes are
    // dropped several times over and not just once.
    for (size_t sent = 1; sent < cap + 3 * piece.size(); sent += piece.size()) {
        feed(piece);
        ASSERT_LE(proto.pending().size(), cap);
    }
    feed("tail" + kLfNul + "K" + kLfNul);
    // The oversized record is dropped whole; what follows it is framed as usual.
    EXPECT_TRUE(state.list.servs().empty());
    // The tail must still count as part of the dropped record, and its LF NUL ends it, so only the
    // K is traced.
    EXPECT_EQ(traces(), std::vector<std::string>{"Ping?Pong!"});
    EXPECT_EQ(proto.pending(), "");
}

TEST_F(MasterProtocolTest, CapKeepsALastLfWhoseNulIsStillToCome) {
    // This is two bytes over the cap, and its last byte is the first half of the terminator. If
    // that LF were dropped too, the NUL in the next chunk would end nothing and the E would be
    // swallowed with the rest of the record.
    feed("L" + std::string(MasterProtocol::kPendingCap, 'x') + "\n");
    EXPECT_LE(proto.pending().size(), 2u);
    feed("\0"s + "E" + kLfNul);
    EXPECT_TRUE(state.list.servs().empty());
    EXPECT_TRUE(log.has("listEnded"));
    EXPECT_EQ(traces().size(), 2u); // only the 'E'
    EXPECT_EQ(proto.pending(), "");
}

TEST_F(MasterProtocolTest, ManyMessagesInOneBigChunkAreNotCapped) {
    std::string big;
    // The chunk as a whole passes the cap but is made of complete messages, and only an unfinished
    // one is limited. Each is three bytes long, so size / 3 is their number.
    while (big.size() <= MasterProtocol::kPendingCap)
        big += "K" + kLfNul;
    feed(big + "K");
    EXPECT_EQ(traces().size(), big.size() / 3);
    EXPECT_EQ(proto.pending(), "K");
}

TEST_F(MasterProtocolTest, PendingEmptiedByStartUpIsScannedAfresh) {
    feed("xxxxxxxx");
    proto.reset(); // start-up on a reconnect
    // Eight bytes had been searched before the reset. A search resumed at offset 8 would miss this
    // message's LF at offset 1.
    feed("K"s + kLfNul + "yyyyyy");
    EXPECT_EQ(traces(), std::vector<std::string>{"Ping?Pong!"});
    EXPECT_EQ(proto.pending(), "yyyyyy");
}

// Start-up run from inside a handler (in a box's event loop) empties Pending: the running call
// frames nothing more of it, and the next chunk is framed from its start. Chunks that arrive
// meanwhile wait in the connection (ConnectionTest).
TEST_F(MasterProtocolTest, PendingEmptiedInsideAHandlerEndsTheRunningCall) {
    bool started = false;
    reports.onServerListed = [&] {
        // Only the first record resets, so the record fed later is handled undisturbed.
        if (!std::exchange(started, true)) proto.reset();
    };
    // The record message is 26 bytes long. The E and the K behind it are in the same chunk and
    // vanish with the reset.
    feed(recordMessage("1.2.3.4") + "E" + kLfNul + "K");
    EXPECT_EQ(traces(), std::vector<std::string>{"  Server information recieved"});
    EXPECT_EQ(proto.pending(), "");
    // Longer than what the running call had framed, so an old offset would land in it.
    feed("K"s + kLfNul + recordMessage("5.6.7.8", std::string(40, 'h')));
    EXPECT_EQ(traces(), (std::vector<std::string>{"  Server information recieved", "Ping?Pong!",
                                                  "  Server information recieved"}));
    // The reset empties Pending and leaves the list alone, so the first record is still there.
    ASSERT_EQ(state.list.servs().size(), 2u);
    EXPECT_EQ(state.list.servs()[1].ip, "5.6.7.8");
    EXPECT_EQ(proto.pending(), "");
}

TEST_F(MasterProtocolTest, PendingEmptiedInsideAHandlerDoesNotDerailFraming) {
    reports.onServerListed = [&] {
        proto.reset(); // a reconnect's start-up under the log's message box
        state.list.clear();
    };
    // The first record's handler already discards the second record and the K.
    feed(recordMessage("1.2.3.4") + recordMessage("5.6.7.8") + "K");
    EXPECT_TRUE(state.list.servs().empty());
    feed(""s);
    feed("K"s + kLfNul);
    EXPECT_TRUE(log.has("DebugLog:Ping?Pong!"));
    // An empty rest shows that the earlier K was gone, as it would otherwise have shifted the
    // framing of this one.
    EXPECT_EQ(proto.pending(), "");
}
