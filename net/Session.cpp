#include "net/Session.h"

namespace vandrel {

Session::Session(SessionPorts ports, LiveSockets& sockets, const SessionConfig& config)
    : Session(ports, sockets.net, sockets.delivery, config) {
    sockets.delivery.setSink(&connection_);
}

Session::Session(SessionPorts p, SocketLayer& net, ReadPause& reads, const SessionConfig& config)
    : settings_(p.settings), clock_(p.clock), net_(net), events_(p.events),
      debugMonitor_(config.debugMonitor),
      debug_({net, p.events, p.tracePace}, config.monitorAddress, config.monitorPort),
      probes_(p.clock, net, config.probePort),
      ping_({p.list, p.clock, net, p.events, probes_}, config.probePort),
      protocol_({p.list, link_, p.clock, net, p.events, debug_, connection_, probes_}),
      connection_({p.list, p.settings, link_, p.clock, net, protocol_, probes_, ping_, debug_,
                   p.events, p.yield, reads},
                  config.masterPort) {}

void Session::startUp(const LocalPorts& ports) {
    // The period in force before the settings are read (0 at the first start).
    link_.reset(clock_.now(), settings_.RefreshRate);
    debug_.reset();
    protocol_.reset();

    net_.NetInit(ports);
    for (const PortFailure& f : net_.portFailures())
        events_.localPortUnusable(f.protocol, f.port, f.reason);
    net_.DebugDone(); // the debug socket of the previous run, if any
    if (!debugMonitor_) return;
    net_.DebugInit();
    debug_.sendHello();
}

void Session::shutDown() {
    debug_.flush();
    net_.DebugDone();
    net_.NetDone();
}

} // namespace vandrel
