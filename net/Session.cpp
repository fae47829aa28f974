#include "net/Session.h"

namespace vandrel {

Session::Session(SessionPorts ports, LiveSockets& sockets, const SessionConfig& config)
    : Session(ports, sockets.net, sockets.delivery, config) {
    sockets.delivery.setSink(&connection_);
    LifePort& life = ports.life;
    sockets.net.onConnectedAtOnce = [&life] { life.setTimer2(false); };
}

Session::Session(SessionPorts p, SocketLayer& net, ReadPause& reads, const SessionConfig& config)
    : state_(p.state), clock_(p.clock), net_(net), debugMonitor_(config.debugMonitor),
      debug_({p.state, net, p.box}, config.monitorAddress, config.monitorPort),
      ping_({p.state, p.clock, net, p.list}, config.probePort),
      protocol_(
          {p.state, p.clock, net, p.list, p.refreshButton, p.status, p.output, debug_, connection_},
          config.probePort),
      connection_({p.state, p.clock, net, protocol_, ping_, debug_, p.list, p.refreshButton,
                   p.status, p.output, p.life, p.pump, reads},
                  config.masterPort) {}

void Session::startUp(const LocalPorts& ports) {
    State& s = state_;
    s.Reconnecting = false;
    s.DebugOn = false;
    s.RefreshHalf1 = false;
    s.RefreshHalf2 = false;
    s.Connected = false;
    s.Pending.clear();
    // The period in force before the settings are read (0 at the first start).
    s.NextAutoRefresh = clock_.now() + uint32_t(s.settings.RefreshRate) * 1000u;
    s.IpShowAt = 0;
    s.LocalIp.clear();

    net_.NetInit(ports);
    net_.DebugDone(); // the debug socket of the previous run, if any
    if (!debugMonitor_) return;
    net_.DebugInit();
    debug_.sendHello();
}

void Session::shutDown() {
    net_.DebugDone();
    net_.NetDone();
}

} // namespace vandrel
