#pragma once
// Loopback peers and an event recorder for tests of the socket layer and the lab.
#include "net/NetTcp.h"
#include "platform/ports/SocketCalls.h"
#include "platform/ports/SocketEvents.h"
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace vandrel::test {

// The tests' own sockets, beside those of the layers they test.
inline const SocketLibrary testSockets;

inline sockaddr_in loopback(uint16_t port, const char* ip = "127.0.0.1") {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    inet_pton(AF_INET, ip, &a.sin_addr);
    return a;
}

inline uint16_t localPort(int fd) {
    sockaddr_in a{};
    socklen_t len = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    return ntohs(a.sin_port);
}

// A socket of the given type on 127.0.0.1 and a port the OS chose.
class LoopbackSocket {
  public:
    explicit LoopbackSocket(int type) : fd(openSocket(type)) {
        sockaddr_in a = loopback(0);
        bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        port = localPort(fd);
    }
    ~LoopbackSocket() { closeSocket(fd); }
    LoopbackSocket(const LoopbackSocket&) = delete;
    LoopbackSocket& operator=(const LoopbackSocket&) = delete;
    bool readable(int ms) const {
        pollfd p = pollEntry(fd, POLLIN);
        return pollSockets(&p, 1, ms) == 1;
    }
    int fd;
    uint16_t port;
};

// A datagram peer on 127.0.0.1.
class UdpPeer : public LoopbackSocket {
  public:
    UdpPeer() : LoopbackSocket(SOCK_DGRAM) {}
    void sendTo(uint16_t to, const std::string& data) const {
        sockaddr_in a = loopback(to);
        sendto(fd, data.data(), data.size(), 0, reinterpret_cast<sockaddr*>(&a), sizeof a);
    }
    // The next datagram within ms, with its sender's port; nothing when none came.
    std::optional<std::string> receive(int ms, uint16_t* from = nullptr) const {
        if (!readable(ms)) return std::nullopt;
        std::string buf(65536, '\0');
        sockaddr_in a{};
        socklen_t len = sizeof a;
        ssize_t n =
            recvfrom(fd, buf.data(), int(buf.size()), 0, reinterpret_cast<sockaddr*>(&a), &len);
        if (n < 0) return std::nullopt;
        if (from) *from = ntohs(a.sin_port);
        buf.resize(size_t(n));
        return buf;
    }
};

// A listening TCP socket on 127.0.0.1. accept() waits up to ms; the peer it returns is
// blocking, with receives that give up after ten seconds.
class TcpListener : public LoopbackSocket {
  public:
    TcpListener() : LoopbackSocket(SOCK_STREAM) { listen(fd, 8); }
    int accept(int ms = 10000) const {
        int peer = readable(ms) ? int(::accept(fd, nullptr, nullptr)) : -1;
        if (peer >= 0) setReceiveTimeout(peer, 10000);
        return peer;
    }
};

// Waits (up to ten seconds) until every one of fds is readable.
inline bool allReadable(std::vector<int> fds) {
    std::vector<pollfd> p;
    for (int fd : fds)
        p.push_back(pollEntry(fd, POLLIN));
    for (int round = 0; round < 200; ++round) {
        pollSockets(p.data(), p.size(), 50);
        bool all = true;
        for (const pollfd& one : p)
            all = all && one.revents;
        if (all) return true;
    }
    return false;
}

// Opens the layer on a base port pair that the OS reports free; parallel tests may take a
// port between the look and the bind, so it tries again.
inline uint16_t openOnFreePorts(NetTcp& net) {
    for (int attempt = 0; attempt < 50; ++attempt) {
        uint16_t base = LoopbackSocket(SOCK_STREAM).port;
        if (base == 0 || base == 65535) continue;
        if (net.netInit(LocalPorts::from(base)) && net.tcpSocket() >= 0) return base;
    }
    ADD_FAILURE() << "no free base port";
    return 0;
}

struct Event {
    SocketMessage message;
    uint16_t event;
    uint16_t error;
    bool operator==(const Event&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const Event& e) {
    return os << "{" << e.message << ", " << e.event << ", " << e.error << "}";
}

struct Datagram {
    bool ok = false;
    std::string address;
    std::string data;
    uint16_t port = 0;
    std::optional<uint32_t> age = std::nullopt;
};

// Records every event and reads on kFdRead the way the connection control does.
class Recorder : public EventSink {
  public:
    explicit Recorder(NetTcp& net) : net_(net) {}

    void appMessage(SocketMessage message, SocketEvent param) override {
        events.push_back({message, param.code, param.error});
        if (onEvent) onEvent(events.back());
        if (param.code != kFdRead || !readOnEvent) return;
        Datagram d;
        if (message == WM_TCPSOCK) {
            std::string text;
            net_.tcpRecv(text);
            tcpData += text;
            ++tcpReads;
        } else if (message == WM_UDPSOCK) {
            d.ok = net_.udpRecvFrom(d.address, d.data, d.port, d.age);
            datagrams.push_back(d);
        } else if (message == WM_DEBUGSOCK) {
            net_.debugRecv(d.data, d.address, d.port);
            d.ok = !d.data.empty();
            debugDatagrams.push_back(d);
        }
    }

    int count(SocketMessage message, uint16_t event) const {
        int n = 0;
        for (const Event& e : events)
            n += e.message == message && e.event == event;
        return n;
    }
    std::vector<Event> of(SocketMessage message) const {
        std::vector<Event> out;
        for (const Event& e : events)
            if (e.message == message) out.push_back(e);
        return out;
    }

    std::vector<Event> events;
    std::string tcpData;
    int tcpReads = 0;
    std::vector<Datagram> datagrams;
    std::vector<Datagram> debugDatagrams;
    std::function<void(const Event&)> onEvent;
    bool readOnEvent = true;

  private:
    NetTcp& net_;
};

} // namespace vandrel::test
