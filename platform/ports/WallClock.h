#pragma once
#include <ctime>

namespace vandrel {

// The calendar time, for texts that carry the local date and time.
class WallClock {
  public:
    virtual ~WallClock() = default;
    virtual std::time_t now() = 0;
};

// The system's calendar time.
class SystemWallClock : public WallClock {
  public:
    std::time_t now() override { return std::time(nullptr); }
};

} // namespace vandrel
