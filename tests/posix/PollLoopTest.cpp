#include "platform/posix/PollLoop.h"
#include <gtest/gtest.h>
#include <poll.h>
#include <string>
#include <unistd.h>

namespace vandrel {
namespace {

TEST(PollLoop, TimersFireInDueOrderAndCanBeCancelled) {
    PollLoop loop;
    std::string fired;
    loop.after(20, [&] { fired += "c"; });
    auto b = loop.after(10, [&] { fired += "b"; });
    loop.after(0, [&] {
        fired += "a";
        loop.after(0, [&] { fired += "n"; }); // added by a handler: fires in a later round
    });
    auto never = loop.after(15, [&] { fired += "x"; });
    loop.after(5, [&] { loop.cancel(never); });
    EXPECT_TRUE(loop.runUntil([&] { return fired.size() == 4; }, 10000));
    EXPECT_EQ(fired, "anbc");
    loop.cancel(b); // already fired: harmless
    EXPECT_EQ(loop.runOnce(-1), -1) << "nothing left to wait for";
}

// A handler that closes a descriptor and gets the same number for a new one must not see the
// old descriptor's readiness from the same round.
TEST(PollLoop, ReadinessOfAReplacedDescriptorIsDropped) {
    PollLoop loop;
    int first[2], second[2];
    ASSERT_EQ(pipe(first), 0);
    ASSERT_EQ(pipe(second), 0);
    ASSERT_EQ(write(first[1], "a", 1), 1);
    ASSERT_EQ(write(second[1], "b", 1), 1);
    std::string seen;
    int reader = second[0];
    loop.watchRaw(first[0], POLLIN, [&](short) {
        seen += "first ";
        close(reader);
        int again[2];
        ASSERT_EQ(pipe(again), 0);
        ASSERT_EQ(again[0], reader) << "the number is reused";
        close(again[1]); // the new pipe reports hang-up at once
        loop.unwatch(first[0]);
        loop.watchRaw(reader, POLLIN, [&](short) { seen += "new "; });
    });
    loop.watchRaw(reader, POLLIN, [&](short) { seen += "old "; });
    EXPECT_EQ(loop.runOnce(1000), 1);
    EXPECT_EQ(seen, "first ");
    EXPECT_EQ(loop.runOnce(1000), 1);
    EXPECT_EQ(seen, "first new ");
    for (int fd : {first[0], first[1], second[1], reader})
        close(fd);
}

} // namespace
} // namespace vandrel
