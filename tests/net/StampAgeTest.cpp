#include "net/StampAge.h"
#include <cstdint>
#include <gtest/gtest.h>

namespace vandrel {
namespace {

constexpr int64_t kMs = 1'000'000;

// Readings in milliseconds after a socket opened at wall 5000 s, mono 7 s.
ClockReading at(int64_t wallMs, int64_t monoMs) {
    return {5'000'000 * kMs + wallMs * kMs, 7'000 * kMs + monoMs * kMs};
}
int64_t stamp(int64_t wallMs) {
    return at(wallMs, 0).wall;
}

struct StampAgeTest : ::testing::Test {
    void SetUp() override { ages.restart(at(0, 0)); }
    StampAge ages;
};

TEST_F(StampAgeTest, AgeOnTheWallClockWithinWhatTheSocketCanHold) {
    EXPECT_EQ(ages.age(stamp(40), at(700, 700)), 660u);
    EXPECT_EQ(ages.age(stamp(700), at(700, 700)), 0u);
    EXPECT_EQ(ages.age(stamp(701), at(700, 700)), std::nullopt) << "from the future";
    EXPECT_EQ(ages.age(stamp(-1), at(700, 700)), std::nullopt) << "older than the socket";
    EXPECT_EQ(ages.age(stamp(0), at(5'000'000'000, 5'000'000'000)), UINT32_MAX) << "capped";
}

// After a step, stamps of datagrams that arrived before it was seen are on either scale: none
// counts, whichever way the clock went. Those received after it count again.
TEST_F(StampAgeTest, AStepOfTheWallClockVoidsTheStampsBeforeIt) {
    for (int64_t step : {3'600'000, -3'600'000, 20, -20}) {
        SCOPED_TRACE(step);
        ages.restart(at(0, 0));
        EXPECT_EQ(ages.age(stamp(100), at(200, 200)), 100u);
        EXPECT_EQ(ages.age(stamp(300), at(900 + step, 900)), std::nullopt);
        EXPECT_EQ(ages.age(stamp(400 + step), at(901 + step, 901)), std::nullopt);
        EXPECT_EQ(ages.age(stamp(950 + step), at(1000 + step, 1000)), 50u);
    }
    ages.restart(at(0, 0));
    EXPECT_EQ(ages.age(stamp(100), at(205, 200)), 105u) << "a few ms between two readings";
}

} // namespace
} // namespace vandrel
