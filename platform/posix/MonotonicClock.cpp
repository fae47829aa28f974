/*
 * Cuts the steady clock's milliseconds to 32 bits, so the count wraps after about 49.7 days.
 */
#include "platform/posix/MonotonicClock.h"
#include <chrono>

namespace vandrel {

uint32_t MonotonicClock::now() {
    using namespace std::chrono;
    return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

} // namespace vandrel
