#pragma once
#include <cstdint>

namespace vandrel {

// Milliseconds of a monotonic tick counter; wraps modulo 2^32.
class Clock {
  public:
    virtual ~Clock() = default;
    virtual uint32_t now() = 0;
};

// Wrap-safe "now >= due".
inline bool isDue(uint32_t now, uint32_t due) {
    return int32_t(now - due) >= 0;
}

} // namespace vandrel
