/*
 * Turns a receive stamp into an age in milliseconds with paired wall and monotonic readings.
 * restart sets the first offset; each age call compares with the previous one, so slow drift does
 * not add up to a step.
 */
#include "net/StampAge.h"
#include <algorithm>
#include <ctime>
#include <limits>

namespace vandrel {

namespace {

int64_t read(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

} // namespace

ClockReading ClockReading::now() {
    // A thread put off between the two reads would look like a step: read again.
    ClockReading r;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int64_t before = read(CLOCK_MONOTONIC);
        r.wall = read(CLOCK_REALTIME);
        r.mono = read(CLOCK_MONOTONIC);
        // Less than 1 ms between the monotonic reads is close enough; after three tries the last
        // reading stands.
        if (r.mono - before < StampAge::kStepNs / 10) break;
    }
    return r;
}

void StampAge::restart(ClockReading at) {
    offset_ = at.wall - at.mono;
    countsFrom_ = at.wall;
}

std::optional<uint32_t> StampAge::age(int64_t stampNs, ClockReading now) {
    const int64_t offset = now.wall - now.mono;
    if (offset - offset_ > kStepNs || offset_ - offset > kStepNs) countsFrom_ = now.wall;
    offset_ = offset;
    if (stampNs < countsFrom_ || stampNs > now.wall) return std::nullopt;
    // Rounds to the nearest millisecond: 1,500,000 ns gives 2.
    const int64_t ms = (now.wall - stampNs + 500'000) / 1'000'000;
    return uint32_t(std::min<int64_t>(ms, std::numeric_limits<uint32_t>::max()));
}

} // namespace vandrel
