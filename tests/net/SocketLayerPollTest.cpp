/*
 * Runs the typed SocketLayerContract tests with a PollLoop as the event delivery, which PollDriver
 * both owns and runs.
 */
#include "platform/posix/PollLoop.h"
#include "tests/support/SocketLayerContract.h"

namespace vandrel::test {

struct PollDriver {
    EventDelivery& delivery() { return loop; }
    bool runUntil(const std::function<bool()>& done, int ms) { return loop.runUntil(done, ms); }
    PollLoop loop;
};

INSTANTIATE_TYPED_TEST_SUITE_P(PollLoop, SocketLayerContract, PollDriver);

} // namespace vandrel::test
