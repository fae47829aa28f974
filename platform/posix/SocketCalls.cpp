/*
 * Wraps POSIX and Linux socket calls in small functions and turns errno values into Windows
 * Sockets codes. No state is kept between calls, so a caller that wants the reason for a failure
 * must read socketError() before another call changes errno.
 */
#include "platform/ports/SocketCalls.h"
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/uio.h>
#include <unistd.h>

namespace vandrel {

SocketLibrary::SocketLibrary() = default;
SocketLibrary::~SocketLibrary() = default;

int openSocket(int type) {
    // The game that the program starts must not inherit the master connection.
    return socket(AF_INET, type | SOCK_CLOEXEC, 0);
}

void closeSocket(int fd) {
    close(fd);
}

bool setNonBlocking(int fd) {
    int flags = fcntl(fd, F_GETFL);
    return flags >= 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

int socketError() {
    return errno;
}

uint16_t wsaError(int error) {
    switch (error) {
    case 0:
        return 0;
    case ECONNREFUSED:
        return 10061;
    case ETIMEDOUT:
        return 10060;
    case EHOSTUNREACH:
        return 10065;
    case ENETUNREACH:
        return 10051;
    // Other errors are only shifted by 10000: EACCES, 13 on Linux, becomes 10013.
    default:
        return uint16_t(10000 + error);
    }
}

// EINTR belongs here because a signal cut the call short, which says nothing about the socket
// itself.
bool wouldBlock(int error) {
    return error == EAGAIN || error == EWOULDBLOCK || error == EINTR;
}

// A connect interrupted by a signal carries on in the background, so EINTR is no failure here.
bool connectGoesOn(int error) {
    return error == EINPROGRESS || error == EINTR;
}

bool setReceiveTimeout(int fd, int ms) {
    // 1500 ms splits into 1 s and 500000 microseconds; 0 means no time limit to the kernel.
    timeval limit{ms / 1000, ms % 1000 * 1000};
    return setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit) == 0;
}

int pollSockets(pollfd* fds, size_t count, int timeoutMs) {
    return poll(fds, count, timeoutMs);
}

bool localSocketPair(int ends[2]) {
    return socketpair(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0, ends) == 0;
}

// The copy shares the socket and its O_NONBLOCK state with fd, but has to be closed separately.
int duplicateSocket(int fd) {
    return fcntl(fd, F_DUPFD_CLOEXEC, 0);
}

bool enableReceiveStamps(int fd) {
    return setIntOption(fd, SOL_SOCKET, SO_TIMESTAMPNS, 1) == 0;
}

long receiveStamped(int fd, char* buffer, size_t size, sockaddr_in& from,
                    std::optional<int64_t>& stampNs) {
    iovec payload{buffer, size};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(timespec))];
    msghdr msg{};
    msg.msg_name = &from;
    msg.msg_namelen = sizeof from;
    msg.msg_iov = &payload;
    msg.msg_iovlen = 1;
    msg.msg_control = control;
    msg.msg_controllen = sizeof control;
    const ssize_t n = recvmsg(fd, &msg, 0);
    // Cleared before the error return, so a stamp from an earlier datagram cannot remain.
    stampNs.reset();
    if (n < 0) return -1;
    for (cmsghdr* c = CMSG_FIRSTHDR(&msg); c; c = CMSG_NXTHDR(&msg, c)) {
        if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_TIMESTAMPNS) continue;
        timespec stamp;
        std::memcpy(&stamp, CMSG_DATA(c), sizeof stamp);
        stampNs = int64_t(stamp.tv_sec) * 1'000'000'000 + stamp.tv_nsec;
    }
    return long(n);
}

void sendDatagrams(int fd, const sockaddr_in& to, const std::vector<std::string>& datagrams,
                   size_t maxBytes) {
    constexpr size_t kBatch = 64;
    mmsghdr messages[kBatch];
    iovec parts[kBatch];
    sockaddr_in dest = to;
    for (size_t from = 0; from < datagrams.size();) {
        const size_t n = std::min(kBatch, datagrams.size() - from);
        for (size_t i = 0; i < n; ++i) {
            const std::string& text = datagrams[from + i];
            parts[i] = {const_cast<char*>(text.data()), std::min(text.size(), maxBytes)};
            messages[i] = {};
            messages[i].msg_hdr.msg_name = &dest;
            messages[i].msg_hdr.msg_namelen = sizeof dest;
            messages[i].msg_hdr.msg_iov = &parts[i];
            messages[i].msg_hdr.msg_iovlen = 1;
        }
        const int sent = sendmmsg(fd, messages, unsigned(n), 0);
        // The kernel may take only the front of a batch: after 40 of 64, the next round starts at
        // the 41st. When nothing was sent, the first datagram is skipped, so the loop ends even if
        // every send fails.
        from += sent > 0 ? size_t(sent) : 1;
    }
}

} // namespace vandrel
