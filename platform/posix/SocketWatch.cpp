#include "platform/posix/SocketWatch.h"
#include "platform/ports/SocketEvents.h"
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>

namespace vandrel {

uint16_t wsaError(int err) {
    switch (err) {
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
    default:
        return uint16_t(10000 + err);
    }
}

namespace {

bool isStream(int fd) {
    int type = 0;
    socklen_t len = sizeof type;
    return getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &len) == 0 && type == SOCK_STREAM;
}

bool isConnected(int fd) {
    sockaddr_storage peer{};
    socklen_t len = sizeof peer;
    return getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &len) == 0;
}

} // namespace

SocketWatch::SocketWatch(int fd, SocketMessage message, uint16_t events)
    : fd_(fd), message_(message), events_(events) {
    int flags = fcntl(fd, F_GETFL);
    if (flags >= 0) fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    stream_ = isStream(fd);
    phase_ = !stream_ || isConnected(fd) ? Phase::Open : Phase::Idle;
}

void SocketWatch::connecting() {
    if (stream_) phase_ = Phase::Connecting;
}

SocketWatch::Wait SocketWatch::wait() const {
    switch (phase_) {
    case Phase::Connecting:
        return Wait::Writable;
    case Phase::Open:
        return paused_ ? Wait::Nothing : Wait::Readable;
    default:
        return Wait::Nothing;
    }
}

std::optional<SocketEvent> SocketWatch::onReady() {
    switch (wait()) {
    case Wait::Writable:
        return connectEnded();
    case Wait::Readable:
        return dataOrClose();
    default:
        return std::nullopt;
    }
}

std::optional<SocketEvent> SocketWatch::report(SocketEventCode event, uint16_t error) const {
    if (!(events_ & event)) return std::nullopt;
    return SocketEvent{event, error};
}

std::optional<SocketEvent> SocketWatch::connectEnded() {
    int err = 0;
    socklen_t len = sizeof err;
    if (getsockopt(fd_, SOL_SOCKET, SO_ERROR, &err, &len) != 0) err = errno;
    if (err == 0 && !isConnected(fd_)) {
        pollfd ready{fd_, POLLOUT, 0};
        if (poll(&ready, 1, 0) == 0) return std::nullopt; // woken early: still connecting
        err = ENOTCONN;
    }
    phase_ = err == 0 ? Phase::Open : Phase::Closed;
    return report(kFdConnect, wsaError(err));
}

// One byte peeked tells waiting data from the peer's close; a datagram socket has no close.
std::optional<SocketEvent> SocketWatch::dataOrClose() {
    char byte;
    ssize_t n = recv(fd_, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    int err = n < 0 ? errno : 0;
    if (n > 0 || (n == 0 && !stream_)) return report(kFdRead, 0);
    if (err == EAGAIN || err == EWOULDBLOCK || err == EINTR || !stream_) return std::nullopt;
    phase_ = Phase::Closed;
    return report(kFdClose, wsaError(err));
}

} // namespace vandrel
