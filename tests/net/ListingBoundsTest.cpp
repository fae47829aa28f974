/*
 * Feeds the master protocol listings that go past its bounds and checks what is kept, traced and
 * probed. The helpers build records for processMessage(), which fills state.list.Servs, draws the
 * list and sends probe datagrams, and the recording ports keep what came out. Time moves when a
 * test advances the clock, so probes held back by the pacer leave at a known moment through
 * sendHeldProbes(). A new listing begins either with an emptied Servs or after an 'E' message.
 */
#include "tests/support/ProtocolRig.h"
#include <gtest/gtest.h>

using namespace vandrel;
using namespace vandrel::test;
using namespace std::string_literals;

namespace {

struct ListingBoundsTest : ::testing::Test, ProtocolRig {
    static constexpr uint16_t kProbePort = 4567;
    ListingBoundsTest() : ProtocolRig(kProbePort, 5000) {}

    // Writes the index in base 256 into the last three octets, so indices below 2^24 give distinct
    // addresses: 300 becomes 10.0.1.44.
    static std::string address(size_t i) {
        return "10." + std::to_string(i / 65536 % 256) + "." + std::to_string(i / 256 % 256) + "." +
               std::to_string(i % 256);
    }
    // The NUL is added as a char, since a string literal appended to the text would end before it.
    static std::string records(size_t from, size_t count) {
        std::string out;
        for (size_t i = from; i < from + count; ++i)
            out += "L" + address(i) + "\rhost\rdm2\r0\r1\r8\r\n" + '\0';
        return out;
    }
    size_t traced(const std::string& text) const {
        return size_t(std::count(p.trace.traces.begin(), p.trace.traces.end(), text));
    }
};

const std::string kFull = "Server list is full, the rest of the listing is dropped";
// The length is passed because the constructor would otherwise stop at the NUL and keep the LF
// alone.
const std::string kLfNul("\n\0", 2);

TEST_F(ListingBoundsTest, RowsPastTheCapAreDroppedWithOneTracePerListing) {
    constexpr size_t cap = MasterProtocol::kMaxRows;
    proto.processMessage(records(0, cap + 50));
    EXPECT_EQ(state.list.Servs.size(), cap);
    EXPECT_EQ(state.list.Servs.back().ip, address(cap - 1));
    EXPECT_EQ(p.list.draws, int(cap)); // dropped records cost no redraw
    EXPECT_EQ(traced(kFull), 1u);
    EXPECT_EQ(traced("  Server information recieved"), cap);

    state.list.Servs.clear(); // the next list request
    proto.processMessage(records(0, 3));
    EXPECT_EQ(state.list.Servs.size(), 3u);
    // Three rows are already in, so the last three of these find no room. Emptying the list has
    // made the trace due again.
    proto.processMessage(records(0, cap));
    EXPECT_EQ(traced(kFull), 2u);
}

TEST_F(ListingBoundsTest, ARecordPastItsCapIsDroppedWholeWithOneTracePerListing) {
    const auto named = [](const std::string& ip, size_t nameLength) {
        return "L" + ip + "\r" + std::string(nameLength, 'n') + "\rdm2\r0\r1\r8\r\n" + '\0';
    };
    // "L" + ip + CR, the name, and "\rdm2\r0\r1\r8\r\n": the longest record that fits.
    const size_t fits = MasterProtocol::kMaxRecord - (1 + 8 + 1) - 12;
    const std::string tooLong = "Server record too long, dropped";
    // Two of these break the bound, one of them by a single byte, yet one trace covers both.
    proto.processMessage(named("10.0.0.1", fits) + named("10.0.0.2", fits + 1) +
                         named("10.0.0.3", 1 << 19) + records(4, 1));
    ASSERT_EQ(state.list.Servs.size(), 2u);
    // 10 + fits + 12 bytes make exactly kMaxRecord, so the closing NUL does not count against the
    // bound.
    EXPECT_EQ(state.list.Servs[0].hostname.size(), fits);
    EXPECT_EQ(state.list.Servs[1].ip, address(4)); // the framing goes on after the dropped ones
    EXPECT_EQ(traced(tooLong), 1u);
    EXPECT_EQ(p.sockets.datagrams.size(), 2u); // no probe for a dropped record

    proto.processMessage("E"s + kLfNul + named("10.0.0.9", 5000)); // the next listing
    EXPECT_EQ(traced(tooLong), 2u);
}

TEST_F(ListingBoundsTest, ProbesPastTheBurstGoOutAtTheRateTimedFromTheirSending) {
    constexpr size_t burst = ProbePacer::kBurst;
    const size_t rows = burst + 10;
    proto.processMessage(records(0, rows));
    ASSERT_EQ(state.list.Servs.size(), rows);
    EXPECT_EQ(p.sockets.datagrams.size(), burst);
    EXPECT_EQ(p.sockets.datagrams.back().ip, address(burst - 1));
    EXPECT_FALSE(state.list.Servs[burst - 1].probeHeld);
    EXPECT_TRUE(state.list.Servs[burst].probeHeld);

    clock.advance(4); // four more at 1000 a second, in the order of the records
    proto.sendHeldProbes();
    ASSERT_EQ(p.sockets.datagrams.size(), burst + 4);
    EXPECT_EQ(p.sockets.datagrams.back().ip, address(burst + 3));
    EXPECT_EQ(p.sockets.datagrams.back().port, kProbePort);
    EXPECT_EQ(state.list.Servs[burst + 3].pingSent, clock.now());
    EXPECT_FALSE(state.list.Servs[burst + 3].probeHeld);
    EXPECT_TRUE(state.list.Servs[burst + 4].probeHeld);

    // Six probes are still held: burst + 10 rows less the burst + 4 already sent.
    clock.advance(60000);
    proto.sendHeldProbes();
    EXPECT_EQ(p.sockets.datagrams.size(), rows);
    for (const TServ& s : state.list.Servs)
        ASSERT_FALSE(s.probeHeld);
}

TEST_F(ListingBoundsTest, HeldProbesFollowTheirRecords) {
    constexpr size_t burst = ProbePacer::kBurst;
    proto.processMessage(records(0, burst + 3));
    // Sorted meanwhile: each held record still gets its probe, timed from its sending.
    std::swap(state.list.Servs.front(), state.list.Servs.back());
    clock.advance(1000);
    proto.sendHeldProbes();
    EXPECT_EQ(p.sockets.datagrams.size(), burst + 3);
    EXPECT_EQ(state.list.Servs.front().pingSent, clock.now());
    // The swap put row burst + 2 first, so the held probes leave in the list's present order:
    // burst + 2, burst, burst + 1.
    EXPECT_EQ(p.sockets.datagrams.back().ip, address(burst + 1));

    // A new listing drops what waits for the old one.
    proto.processMessage(records(burst + 3, 5000));
    state.list.Servs.clear();
    proto.processMessage(records(0, 1));
    // The old listing used up the allowance and emptying the list does not refill it, so even a
    // single row has to wait.
    EXPECT_TRUE(state.list.Servs[0].probeHeld);
    const size_t before = p.sockets.datagrams.size();
    clock.advance(10000);
    proto.sendHeldProbes();
    ASSERT_EQ(p.sockets.datagrams.size(), before + 1);
    EXPECT_EQ(p.sockets.datagrams.back().ip, address(0));
}

} // namespace
