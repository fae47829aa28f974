/*
 * Starts lookups on a MasterLookup whose name source answers only when the test says so, and
 * collects each outcome through the event loop. A request goes from start() to the name source,
 * and its end comes back as a WM_RESOLVED event, on which the sink calls take(). The tests hold
 * back answers to check that the loop stays free, that one lookup runs at a time, and that
 * replaced, abandoned or orphaned lookups deliver no address.
 */
#include "net/MasterLookup.h"
#include "platform/ports/SocketCalls.h"
#include "platform/posix/PollLoop.h"
#include "tests/support/FakeSocketLayer.h"
#include "tests/support/SlowNames.h"
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace vandrel::test {
namespace {

// What each WM_RESOLVED found, taken as the connection control takes it.
class Results : public EventSink {
  public:
    void appMessage(SocketMessage message, SocketEvent param) override {
        // An empty entry means take() had nothing to hand over, as after a dropped answer, while
        // LookupResult{nullopt} is a real answer saying that the name has no address.
        if (message == WM_RESOLVED && param == SocketEvent{kFdRead, 0})
            seen.push_back(lookup ? lookup->take() : std::nullopt);
    }
    MasterLookup* lookup = nullptr;
    std::vector<std::optional<LookupResult>> seen;
};

struct MasterLookupTest : ::testing::Test {
    void SetUp() override {
        loop.setSink(&results);
        results.lookup = lookup.get();
    }
    bool seen(size_t n) {
        return loop.runUntil([&] { return results.seen.size() >= n; }, 10000);
    }

    SlowNames names;
    PollLoop loop;
    Results results;
    // Declared last, so it is destroyed first, while the loop and the name source it was built
    // from still exist.
    std::unique_ptr<MasterLookup> lookup = std::make_unique<MasterLookup>(loop, names.lookUp());
};

TEST_F(MasterLookupTest, TheAnswerComesOnTheLoopWhileTheNameServerTakesItsTime) {
    const std::optional<uint32_t> cases[] = {inMemory(10, 1, 2, 3), std::nullopt};
    for (std::optional<uint32_t> address : cases) {
        const size_t before = results.seen.size();
        ASSERT_TRUE(lookup->start("master.lab"));
        // The count runs over the whole test, so the first case waits for 1 and the second for 2.
        ASSERT_TRUE(names.started(int(before) + 1));
        // The loop goes on meanwhile: its timers fire, no answer yet.
        bool ticked = false;
        loop.after(30, [&] { ticked = true; });
        ASSERT_TRUE(loop.runUntil([&] { return ticked; }, 5000));
        EXPECT_EQ(results.seen.size(), before);

        names.answer("master.lab", address);
        ASSERT_TRUE(seen(before + 1));
        EXPECT_EQ(results.seen.back(), LookupResult{address});
    }
}

TEST_F(MasterLookupTest, ANewerLookupWaitsForTheRunningOneAndDropsItsAnswer) {
    lookup->start("old.lab");
    ASSERT_TRUE(names.started(1));
    lookup->start("new.lab");
    // Gives the loop a turn in which a second lookup could start too early.
    loop.runOnce(50);
    EXPECT_EQ(names.startedNow(), 1);

    names.answer("old.lab", inMemory(10, 0, 0, 1));
    ASSERT_TRUE(seen(1));
    // The replaced lookup still reports its end, and that event carries no result.
    EXPECT_EQ(results.seen[0], std::nullopt);
    ASSERT_TRUE(names.started(2));
    names.answer("new.lab", inMemory(10, 0, 0, 2));
    ASSERT_TRUE(seen(2));
    EXPECT_EQ(results.seen[1], LookupResult{inMemory(10, 0, 0, 2)});
    EXPECT_EQ(names.mostAtOnce(), 1);
}

TEST_F(MasterLookupTest, AnAbandonedLookupsAnswerIsDroppedAndTheNextOneCounts) {
    lookup->start("master.lab");
    lookup->abandon();
    names.answer("master.lab", inMemory(10, 0, 0, 1));
    ASSERT_TRUE(seen(1));
    EXPECT_EQ(results.seen[0], std::nullopt);

    lookup->start("master.lab");
    names.answer("master.lab", inMemory(10, 0, 0, 2));
    ASSERT_TRUE(seen(2));
    EXPECT_EQ(results.seen[1], LookupResult{inMemory(10, 0, 0, 2)});
}

// Shut-down while the name server still has the question: the worker ends later, alone.
TEST_F(MasterLookupTest, ALookupThatOutlivesItsOwnerTouchesNothing) {
    lookup->start("master.lab");
    ASSERT_TRUE(names.started(1));
    // With the pointer cleared, a stray event would still add an entry, so the empty list below
    // proves that none came.
    results.lookup = nullptr;
    lookup.reset();
    names.answer("master.lab", inMemory(10, 0, 0, 1));
    // The worker must have ended before the loop runs again, or the check would come too early to
    // prove anything.
    ASSERT_TRUE(names.finished(1));
    loop.runOnce(100);
    EXPECT_TRUE(results.seen.empty());
}

TEST(NameLookups, NumericNamesNeedNobodyAndLocalhostIsFound) {
    // No value here means that the text is not a numeric address, not that a lookup failed.
    const std::pair<const char*, std::optional<uint32_t>> numeric[] = {
        {"127.0.0.1", htonl(INADDR_LOOPBACK)},
        {"10.1.2.3", inMemory(10, 1, 2, 3)},
        {"localhost", std::nullopt},
        {"master.needforkill.ru", std::nullopt},
        {"", std::nullopt},
    };
    for (auto [name, address] : numeric)
        EXPECT_EQ(numericIpv4(name), address) << name;
    EXPECT_EQ(lookUpIpv4("localhost"), htonl(INADDR_LOOPBACK));
}

} // namespace
} // namespace vandrel::test
