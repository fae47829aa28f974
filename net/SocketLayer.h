#pragma once
#include "net/Ports.h"
#include <cstdint>
#include <optional>
#include <string>

namespace vandrel {

// The socket unit: master TCP socket, ping UDP socket, debug socket and LastError.
// NetTcp is the real one; tests may put a fake in its place.
class SocketLayer : public SocketPort {
  public:
    virtual bool NetInit(const LocalPorts& ports) = 0;
    virtual void NetDone() = 0;
    // The master's IPv4 address in network byte order; nothing when the lookup fails.
    virtual std::optional<uint32_t> ResolvePlanet() = 0;
    virtual bool TcpConnect(uint16_t port, const std::string& address) = 0;
    virtual bool TcpRecv(std::string& text) = 0;
    virtual bool UdpRecvFrom(std::string& address, std::string& data, uint16_t& port) = 0;
    virtual void DebugInit() = 0;
    virtual void DebugDone() = 0;
    virtual void DebugSend(const std::string& text) = 0;
    // Leaves `data` empty when nothing was read.
    virtual void DebugRecv(std::string& data, std::string& address, uint16_t& port) = 0;
    virtual const std::string& LastError() const = 0;
};

} // namespace vandrel
