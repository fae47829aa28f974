#include "net/Session.h"

namespace vandrel {

Session::Session(SessionPorts ports, LiveSockets& sockets, const SessionConfig& config)
    : Session(ports, sockets.net, sockets.delivery, config) {
    sockets.delivery.setSink(&connection_);
}

Session::Session(SessionPorts p, SocketLayer& net, ReadPause& reads, const SessionConfig& config)
    : list_(p.list), settings_(p.settings), clock_(p.clock), net_(net), events_(p.events),
      debugMonitor_(config.debugMonitor),
      debug_({net, p.events, p.tracePace}, config.monitorAddress, config.monitorPort),
      ping_({p.list, p.clock, net, p.events}, config.probePort), protocol_({p.list, debug_, *this}),
      connection_({p.list, p.settings, link_, p.clock, net, protocol_, ping_, debug_, p.events,
                   p.yield, reads},
                  config.masterPort) {}

void Session::startUp(const LocalPorts& ports) {
    // The period in force before the settings are read (0 at the first start).
    link_.reset(clock_.now(), settings_.refreshRate);
    debug_.reset();
    protocol_.reset();

    net_.netInit(ports);
    for (const PortFailure& f : net_.portFailures())
        events_.localPortUnusable(f.protocol, f.port, f.reason);
    net_.debugDone(); // the debug socket of the previous run, if any
    if (!debugMonitor_) return;
    net_.debugInit();
    debug_.sendHello();
}

void Session::serverListed(Server serv) {
    if (list_.servs().empty()) ping_.newListing(); // the first record: the old probes are gone
    serv.ping = ping_.probe(serv.ip);
    list_.append(serv);
    // Observers get a copy: the log's message box may let events change the list meanwhile.
    events_.serverAdded(serv);
}

void Session::versionReceived(const std::string& version) {
    connection_.versionReceived(version);
}

void Session::listEnded() {
    connection_.listEnded();
}

void Session::shutDown() {
    debug_.flush();
    net_.debugDone();
    net_.netDone();
}

} // namespace vandrel
