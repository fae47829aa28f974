#pragma once
// The ports and constants of the network side.
#include <cstdint>
#include <string>

namespace vandrel {

constexpr uint16_t kBasePort = 22001;   // the window's local TCP port; UDP is the next one
constexpr uint16_t kMasterPort = 10003; // master and game-server probe port
constexpr uint16_t kMonitorPort = 2666; // debug monitor on 127.0.0.1

// The program's own ports: TCP towards the master, UDP for the probes. 0 lets the system
// choose, so that a second front end can run beside the window.
struct LocalPorts {
    uint16_t tcp = kBasePort;
    uint16_t udp = kBasePort + 1;
    // The window's pair: UDP on the port after the TCP one.
    static constexpr LocalPorts from(uint16_t tcp) { return {tcp, uint16_t(tcp + 1)}; }
};

// The five-byte ping probe.
inline const std::string kProbe{"\x00\x01\x05\x01\x48", 5};

// The socket operations the protocol and the launch use.
class SocketPort {
  public:
    virtual ~SocketPort() = default;
    virtual bool tcpSend(const std::string& bytes) = 0;
    virtual bool udpSendTo(const std::string& ip, const std::string& data, uint16_t port) = 0;
    virtual std::string localAddress() = 0;
};

// The connection yields after each read of the master connection: the events that wait
// meanwhile run before it goes on.
class ReadYield {
  public:
    virtual ~ReadYield() = default;
    virtual void yieldAfterRead() = 0;
};

// What a front end asks of the connection's refresh.
class Refresher {
  public:
    virtual ~Refresher() = default;
    // A new listing, when both gates are open.
    virtual void checkServers() = 0;
    // The same, traced; false when the gates held it back.
    virtual bool refreshNow() = 0;
    // The user's refresh (the button or its keys) while the connection is lost or was refused:
    // a new attempt at once, never sooner than a second after the last one; true when it began.
    virtual bool retryNow() = 0;
    // Whether the user looks at the refresh control (the pointer rests on it): the gate that
    // opens a second after a request then opens at once, even before the master's version
    // reply. Told when the pointer comes or goes; nobody looks at first.
    virtual void setRefreshWatched(bool watched) = 0;
};

} // namespace vandrel
