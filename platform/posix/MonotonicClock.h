#pragma once
#include "platform/ports/Clock.h"

namespace vandrel {

// Milliseconds of the system's monotonic clock, as a wrapping 32-bit tick count.
class MonotonicClock : public Clock {
  public:
    uint32_t now() override;
};

} // namespace vandrel
