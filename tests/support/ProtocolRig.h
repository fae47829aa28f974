#pragma once
// The framer over recording ports and a hand-driven clock.
#include "app/SessionView.h"
#include "core/State.h"
#include "net/MasterProtocol.h"
#include "tests/support/FakeClock.h"
#include "tests/support/RecordingPorts.h"

namespace vandrel::test {

struct ProtocolRig {
    explicit ProtocolRig(uint16_t probePort = kMasterPort, uint32_t now = 100000)
        : clock(now), probes(clock, p.sockets, probePort),
          proto({state.list, link, clock, p.sockets, view, p.trace, p.refresher, probes}) {
        view.attach(link);
    }

    State state;
    LinkState link;
    FakeClock clock;
    RecordingPorts p;
    // The window's side of the events, over the recording fakes.
    SessionView view{{p.list, p.button, p.status, p.output, p.life, p.box}};
    ProbePacer probes;
    MasterProtocol proto;
};

} // namespace vandrel::test
