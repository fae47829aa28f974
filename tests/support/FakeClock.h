#pragma once
#include "platform/ports/Clock.h"

namespace vandrel::test {

// A clock the test advances by hand.
class FakeClock : public Clock {
  public:
    explicit FakeClock(uint32_t start = 100000) : t(start) {}
    uint32_t now() override { return t; }
    void advance(uint32_t ms) { t += ms; }
    uint32_t t;
};

} // namespace vandrel::test
