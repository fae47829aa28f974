#pragma once
#include "net/Ports.h"
#include "platform/ports/SocketEvents.h"
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vandrel {

// How a lookup of the master's name ended: its first IPv4 address in network byte order, or
// nothing when the name was not found (the name server's time-out included).
struct LookupResult {
    std::optional<uint32_t> address;
    bool operator==(const LookupResult&) const = default;
};

// A local port the program could not take, with the system's reason.
struct PortFailure {
    std::string protocol; // "TCP" or "UDP"
    uint16_t port;
    std::string reason;
    bool operator==(const PortFailure&) const = default;
};

// The socket unit: master TCP socket, ping UDP socket, debug socket and errorText.
// NetTcp is the real one; tests may put a fake in its place.
class SocketLayer : public SocketPort {
  public:
    virtual bool netInit(const LocalPorts& ports) = 0;
    // The ports the last netInit could not take.
    virtual const std::vector<PortFailure>& portFailures() const = 0;
    virtual void netDone() = 0;
    // Looks up the master's name without waiting for the name server. A numeric address needs
    // no lookup: its result comes at once, as does a failure to start one. Otherwise nothing
    // yet: WM_RESOLVED tells when resolvedMaster() has the result.
    virtual std::optional<LookupResult> resolveMaster() = 0;
    // After WM_RESOLVED: the result of the current lookup; nothing for the late answer of one
    // abandoned since, by a newer lookup or by netDone.
    virtual std::optional<LookupResult> resolvedMaster() = 0;
    // True only when the attempt connected at once (its kFdConnect comes all the same).
    virtual bool tcpConnect(uint16_t port, const std::string& address) = 0;
    virtual bool tcpRecv(std::string& text) = 0;
    // `age`: how long ago the system received the datagram, in milliseconds, so that a stalled
    // GUI thread is no part of a ping; nothing where the system gives no receive stamp.
    virtual bool udpRecvFrom(std::string& address, std::string& data, uint16_t& port,
                             std::optional<uint32_t>& age) = 0;
    virtual void debugInit() = 0;
    virtual void debugDone() = 0;
    virtual void debugSend(const std::string& text) = 0;
    // The same for several datagrams, in order, in as few system calls as it can.
    virtual void debugSendAll(const std::vector<std::string>& texts) = 0;
    // Leaves `data` empty when nothing was read.
    virtual void debugRecv(std::string& data, std::string& address, uint16_t& port) = 0;
    virtual const std::string& errorText() const = 0;
};

} // namespace vandrel
