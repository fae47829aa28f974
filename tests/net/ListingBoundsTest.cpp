#include "tests/support/ConnectionHarness.h"
#include "tests/support/ProtocolRig.h"
#include <gtest/gtest.h>

using namespace vandrel;
using namespace vandrel::test;
using namespace std::string_literals;

namespace {

std::string address(size_t i) {
    return "10." + std::to_string(i / 65536 % 256) + "." + std::to_string(i / 256 % 256) + "." +
           std::to_string(i % 256);
}
std::string records(size_t from, size_t count) {
    std::string out;
    for (size_t i = from; i < from + count; ++i)
        out += "L" + address(i) + "\rhost\rdm2\r0\r1\r8\r\n" + '\0';
    return out;
}

// The framer's caps.
struct ListingBoundsTest : ::testing::Test, ProtocolRig {
    size_t traced(const std::string& text) const {
        return size_t(std::count(trace.traces.begin(), trace.traces.end(), text));
    }
};

// The probes of the records, as the session sends them.
struct ProbeBoundsTest : ::testing::Test {
    static constexpr uint16_t kProbePort = 4567;
    ProbeBoundsTest() { h.clock.t = 5000; }

    void receive(const std::string& bytes) { h.receive(bytes); }
    const std::vector<QueuedDatagram>& sent() const { return h.net.udpSent; }

    ConnectionHarness h{kMasterPort, kProbePort};
    State& state = h.state;
    FakeClock& clock = h.clock;
    Ping& ping = h.session.ping();
};

const std::string kFull = "Server list is full, the rest of the listing is dropped";
// The length is passed because the constructor would otherwise stop at the NUL and keep the LF
// alone.
const std::string kLfNul("\n\0", 2);

TEST_F(ListingBoundsTest, RowsPastTheCapAreDroppedWithOneTracePerListing) {
    constexpr size_t cap = MasterProtocol::kMaxRows;
    proto.processMessage(records(0, cap + 50));
    EXPECT_EQ(state.list.servs().size(), cap);
    EXPECT_EQ(state.list.servs().back().ip, address(cap - 1));
    EXPECT_EQ(listed(), cap); // dropped records are not reported
    EXPECT_EQ(traced(kFull), 1u);
    EXPECT_EQ(traced("  Server information recieved"), cap);

    state.list.clear(); // the next list request
    proto.processMessage(records(0, 3));
    EXPECT_EQ(state.list.servs().size(), 3u);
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
    proto.processMessage(named("10.0.0.1", fits) + named("10.0.0.2", fits + 1) +
                         named("10.0.0.3", 1 << 19) + records(4, 1));
    ASSERT_EQ(state.list.servs().size(), 2u);
    EXPECT_EQ(state.list.servs()[0].hostname.size(), fits);
    EXPECT_EQ(state.list.servs()[1].ip, address(4)); // the framing goes on after the dropped ones
    EXPECT_EQ(traced(tooLong), 1u);
    EXPECT_EQ(listed(), 2u); // a dropped record is not reported, so not probed

    proto.processMessage("E"s + kLfNul + named("10.0.0.9", 5000)); // the next listing
    EXPECT_EQ(traced(tooLong), 2u);
}

TEST_F(ProbeBoundsTest, ProbesPastTheBurstGoOutAtTheRateTimedFromTheirSending) {
    constexpr size_t burst = Ping::kBurst;
    const size_t rows = burst + 10;
    receive(records(0, rows));
    ASSERT_EQ(state.list.servs().size(), rows);
    EXPECT_EQ(sent().size(), burst);
    EXPECT_EQ(sent().back().address, address(burst - 1));
    EXPECT_TRUE(ping.holding());
    EXPECT_EQ(ping.awaitingSince(address(burst)), std::nullopt);

    clock.advance(4); // four more at 1000 a second, in the order of the records
    ping.sendHeld();
    ASSERT_EQ(sent().size(), burst + 4);
    EXPECT_EQ(sent().back().address, address(burst + 3));
    EXPECT_EQ(sent().back().port, kProbePort);
    EXPECT_EQ(ping.awaitingSince(address(burst + 3)), clock.now());
    EXPECT_EQ(ping.awaitingSince(address(burst + 4)), std::nullopt);

    clock.advance(60000);
    ping.sendHeld();
    EXPECT_EQ(sent().size(), rows);
    EXPECT_FALSE(ping.holding());
    EXPECT_EQ(ping.unanswered(), rows);
}

// Held probes go out in the order of their records whatever the list's order meanwhile, and
// leave the list as it is (its redraw catches up with no more than its changes).
TEST_F(ProbeBoundsTest, HeldProbesFollowTheirRecords) {
    constexpr size_t burst = Ping::kBurst;
    receive(records(0, burst + 3));
    state.list.sort(Column::Ip, true);
    const uint64_t epoch = state.list.servs().epoch();
    clock.advance(1000);
    ping.sendHeld();
    EXPECT_EQ(sent().size(), burst + 3);
    EXPECT_EQ(sent().back().address, address(burst + 2));
    EXPECT_EQ(ping.awaitingSince(address(burst + 2)), clock.now());
    EXPECT_EQ(state.list.servs().epoch(), epoch);

    // A new listing drops what waits for the old one.
    receive(records(burst + 3, 5000));
    state.list.clear();
    receive(records(0, 1));
    EXPECT_TRUE(ping.holding());
    const size_t before = sent().size();
    clock.advance(10000);
    ping.sendHeld();
    ASSERT_EQ(sent().size(), before + 1);
    EXPECT_EQ(sent().back().address, address(0));
}

// The master chooses the addresses: it can name one many times, or an address that reaches
// many hosts or none. One probe per address and listing, none to an address that is no single
// host's or that the socket layer would not send to; every record stays a row.
TEST_F(ProbeBoundsTest, OneProbePerAddressAndNoneToAnAddressOfNoHost) {
    const std::pair<std::string, bool> cases[] = {
        {"0.0.0.0", false},         {"0.1.2.3", false},    {"0.255.255.255", false},
        {"1.0.0.0", true},          {"10.0.0.1", true},    {"100.64.0.1", true},
        {"127.0.0.1", true},        {"127.0.5.255", true}, {"127.255.255.254", true},
        {"169.254.1.1", true},      {"172.16.0.1", true},  {"192.168.1.255", true},
        {"223.255.255.255", true},  {"224.0.0.1", false},  {"230.1.2.3", false},
        {"239.255.255.250", false}, {"240.0.0.1", false},  {"255.255.255.254", false},
        {"255.255.255.255", false}, {"127.0.0.01", false}, {"010.0.0.1", false},
        {"1.2.3", false},           {"1.2.3.4.5", false},  {"1.2.3.4:10003", false},
        {" 1.2.3.4", false},        {"1.2.3.4 ", false},   {"256.1.1.1", false},
        {"+1.2.3.4", false},        {"", false},           {"localhost", false},
        {"0x7f.0.0.1", false},      {"2130706433", false}, {"1.2.3.4\n", false},
    };
    std::string listing;
    std::vector<std::string> probed;
    for (const auto& [ip, probe] : cases) {
        listing += "L" + ip + "\rhost\rdm2\r0\r1\r8\r\n" + '\0';
        if (probe) probed.push_back(ip);
    }
    // Each again: the first records' probes serve.
    receive(listing + listing);
    ASSERT_EQ(state.list.servs().size(), 2 * std::size(cases));
    std::vector<std::string> addresses;
    for (const auto& d : sent())
        addresses.push_back(d.address);
    EXPECT_EQ(addresses, probed);
    EXPECT_EQ(ping.unanswered(), probed.size());
    for (const Server& s : state.list.servs())
        ASSERT_EQ(s.ping, -1);

    // The next listing probes again.
    state.list.clear();
    receive(records(0, 1) + records(0, 1));
    EXPECT_EQ(sent().size(), probed.size() + 1);
}

} // namespace
