#pragma once
// The framer over recording ports and a hand-driven clock.
#include "net/MasterProtocol.h"
#include "tests/support/FakeClock.h"
#include "tests/support/RecordingPorts.h"

namespace vandrel::test {

struct ProtocolRig {
    explicit ProtocolRig(uint16_t probePort = kMasterPort, uint32_t now = 100000)
        : clock(now), proto({state, clock, p.sockets, p.list, p.button, p.status, p.output, p.trace,
                             p.refresher},
                            probePort) {}

    State state;
    FakeClock clock;
    RecordingPorts p;
    MasterProtocol proto;
};

} // namespace vandrel::test
