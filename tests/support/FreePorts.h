#pragma once
// Ports that nothing on this machine uses at the moment, for tests that run in parallel.
#include <arpa/inet.h>
#include <cstdint>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vandrel::test {

// True when a socket of `type` can bind 127.0.0.1:port and any-address:port right now.
inline bool portFree(int type, uint16_t port) {
    for (uint32_t address : {uint32_t(INADDR_LOOPBACK), uint32_t(INADDR_ANY)}) {
        const int fd = ::socket(AF_INET, type, 0);
        if (fd < 0) return false;
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = htonl(address);
        const bool ok = ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        ::close(fd);
        if (!ok) return false;
    }
    return true;
}

// A port the OS hands out for `type`; 0 when none.
inline uint16_t osPort(int type) {
    const int fd = ::socket(AF_INET, type, 0);
    if (fd < 0) return 0;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    uint16_t port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    ::close(fd);
    return port;
}

// A base port p with TCP p and UDP p + 1 free, as netInit takes it.
inline uint16_t freeBasePort() {
    for (int attempt = 0; attempt < 200; ++attempt) {
        const uint16_t p = osPort(SOCK_STREAM);
        if (p != 0 && p < 65535 && portFree(SOCK_STREAM, p) &&
            portFree(SOCK_DGRAM, uint16_t(p + 1)))
            return p;
    }
    return 0;
}

// A TCP port where nothing listens: a connection there is refused.
inline uint16_t closedTcpPort() {
    return osPort(SOCK_STREAM);
}
inline uint16_t freeUdpPort() {
    return osPort(SOCK_DGRAM);
}

} // namespace vandrel::test
