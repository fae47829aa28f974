#pragma once
// The network side of the program, put together once for every front end: the socket layer's
// use, the master protocol, the connection control, ping and the debug channel.
#include "core/State.h"
#include "net/Connection.h"
#include "net/DebugChannel.h"
#include "net/LinkState.h"
#include "net/MasterProtocol.h"
#include "net/MessageDelivery.h"
#include "net/NetTcp.h"
#include "net/Ping.h"
#include "net/Ports.h"
#include "net/SessionEvents.h"
#include "platform/ports/Clock.h"
#include <string>

namespace vandrel {

// Where the session finds the master, the game servers' probe port and the debug monitor.
struct SessionConfig {
    std::string masterHost = kMasterHost;
    uint16_t masterPort = kMasterPort;
    uint16_t probePort = kMasterPort;
    std::string monitorAddress = "127.0.0.1";
    uint16_t monitorPort = kMonitorPort;
    // How the master's name is looked up (off the GUI thread); tests put a slow one here.
    NameLookup lookUp = lookUpIpv4;
    // Greets the debug monitor at start-up, so that it can ask for the traces.
    bool debugMonitor = true;
};

// The real sockets with the delivery of their events, which can hold back master reads.
struct LiveSockets {
    LiveSockets(EventDelivery& inner, const SessionConfig& config)
        : delivery(inner), net(delivery, NetConfig{config.masterHost, config.monitorAddress,
                                                   config.monitorPort, config.lookUp}) {}

    MessageDelivery delivery;
    NetTcp net;
};

// What the session works on and whom it tells.
struct SessionPorts {
    ServerList& list;
    const Settings& settings;
    Clock& clock;
    SessionObserver& events;
    ReadYield& yield;
    OneShotPort* tracePace{}; // none: the traces leave at the end of each event
};

class Session : MasterReports {
  public:
    // Over the real sockets: their events go to the connection control.
    Session(SessionPorts ports, LiveSockets& sockets, const SessionConfig& config);
    // Over any socket layer (a fake in tests), whose reads `reads` holds back.
    Session(SessionPorts ports, SocketLayer& net, ReadPause& reads, const SessionConfig& config);
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // The network steps of start-up, which runs again at every reconnect: the connection's
    // state reset, the sockets opened on the local ports and the debug channel's greeting
    // (when the configuration wants the monitor).
    void startUp(const LocalPorts& ports);
    // Then the master is asked for.
    void connect() { connection_.connectToMaster(); }
    // The network steps of shut-down.
    void shutDown();

    const LinkState& link() const { return link_; }
    SocketLayer& net() { return net_; }
    DebugChannel& debug() { return debug_; }
    Ping& ping() { return ping_; }
    const Ping& ping() const { return ping_; }
    MasterProtocol& protocol() { return protocol_; }
    Connection& connection() { return connection_; }

  private:
    // The framer's reports: a record goes to the ping and the list, the rest to the connection.
    void serverListed(Server serv) override;
    void versionReceived(const std::string& version) override;
    void listEnded() override;

    ServerList& list_;
    const Settings& settings_;
    Clock& clock_;
    SocketLayer& net_;
    SessionObserver& events_;
    LinkState link_;
    bool debugMonitor_;
    DebugChannel debug_;
    Ping ping_;
    MasterProtocol protocol_;
    Connection connection_;
};

} // namespace vandrel
