#pragma once
#include <cstdint>
#include <optional>

namespace vandrel {

// The wall clock, which the system's receive stamps are taken on, and the monotonic clock,
// read together, in nanoseconds.
struct ClockReading {
    int64_t wall = 0;
    int64_t mono = 0;
    static ClockReading now();
};

// How long ago a datagram arrived, from its receive stamp. A step of the wall clock (its
// offset to the monotonic clock changes) leaves the stamps queued before it on the old scale:
// those, a stamp from the future and one older than the socket give nothing.
class StampAge {
  public:
    // Offsets differ by a little between two readings; a step is more than that.
    static constexpr int64_t kStepNs = 10'000'000;

    // A new socket: only stamps from now on count.
    void restart(ClockReading at);
    std::optional<uint32_t> age(int64_t stampNs, ClockReading now);

  private:
    int64_t offset_ = 0;     // wall - mono at the last look
    int64_t countsFrom_ = 0; // on the wall clock
};

} // namespace vandrel
