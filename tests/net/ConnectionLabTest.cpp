// The connection control against the lab, with the poll loop delivering the events.
#include "tests/support/LabScenarios.h"

using namespace vandrel;
using namespace vandrel::test;

namespace {

// The shared scenarios are templates on the driver; this case and the next three only choose
// PollDriver for them.
TEST(ConnectionLab, ListsTheSampleServersWithTheirPings) {
    listsTheSampleServersWithTheirPings<PollDriver>();
}

TEST(ConnectionLab, PingsLeaveOutTheTimeTheGuiThreadStalled) {
    pingsLeaveOutTheTimeTheGuiThreadStalled<PollDriver>();
}

TEST(ConnectionLab, ReconnectsAfterTheMasterClosed) {
    reconnectsAfterTheMasterClosed<PollDriver>();
}

TEST(ConnectionLab, HoldsTheMasterBackWhileAHandlersBoxIsOpen) {
    holdsTheMasterBackWhileAHandlersBoxIsOpen<PollDriver>();
}

TEST(ConnectionLab, TwoThousandServersInRandomChunks) {
    LabRig<PollDriver> lab({"--count", "2000", "--chunk", "random", "--chunk-gap", "0"});
    // A failure below prints the lab's seed, which tells one random run from another.
    SCOPED_TRACE("seed " + lab.seed());
    auto& live = *lab.live;
    live.startUp();
    // The count alone could reach 2000 before the end of the listing has been handled, so the gate
    // is awaited with it.
    ASSERT_TRUE(lab.runUntil(
        [&] { return live.link.listGateOpen() && live.state.list.servs().size() == 2000; }));
    ASSERT_TRUE(lab.runUntil([&] { return measured(live) == 2000; }));
}

// The monitor answers the hello; from then on the traces reach it, one datagram each.
TEST(ConnectionLab, TracesReachTheMonitorOnceItAnswered) {
    LabRig<PollDriver> lab({"--servers", VANDREL_SAMPLE_SERVERS}, true);
    auto& live = *lab.live;
    live.startUp();
    ASSERT_TRUE(lab.runUntil([&] {
        return live.debug.tracing() && live.link.listGateOpen() &&
               live.state.list.servs().size() == 12;
    }));
    EXPECT_EQ(live.fakes.log.count("showMessage:Debug is active"), 1u);
    // The request gate opens from a tick, a second after the last listing request. Ticks stop
    // again before the click, since a later one could reopen the gate and put "Refresh is
    // half-enabled 1" among the expected traces.
    live.ticking = true;
    ASSERT_TRUE(lab.runUntil([&] { return live.link.requestGateOpen(); }));
    live.ticking = false;
    live.session.connection().refreshNow();
    // The monitor prints what arrives, so everything from the click on.
    auto after = [&] {
        auto all = lab.traces();
        // Until the click's trace has arrived, find gives the end and the result is empty, hence
        // the check before back().
        auto click = std::find(all.begin(), all.end(), "Refresh clicked, checking servers");
        return std::vector<std::string>(click, all.end());
    };
    ASSERT_TRUE(lab.runUntil([&] {
        auto t = after();
        return !t.empty() && t.back() == "Refresh is half-enabled 2";
    }));
    std::vector<std::string> seen, expected{"Refresh clicked, checking servers"};
    int reads = 0;
    // How many reads the listing takes depends on how TCP splits it, so their traces are counted
    // apart while the others must match in order.
    for (const auto& t : after())
        t == "Revodu message recieved.. processing" ? void(++reads) : seen.push_back(t);
    // One trace for each of the 12 sample servers.
    expected.insert(expected.end(), 12, "  Server information recieved");
    expected.insert(expected.end(), {"--Server check complete", "Refresh is half-enabled 2"});
    EXPECT_EQ(seen, expected);
    EXPECT_GE(reads, 1);
}

} // namespace
