/*
 * Follows a socket through its phases and turns readiness into at most one event per call. wait()
 * derives from phase and pause what the owner should poll for, and onReady() then checks the
 * socket itself, since readiness alone does not tell success from failure or data from a close.
 * Owners must ask wait() again after each change.
 */
#include "platform/posix/SocketWatch.h"
#include "platform/ports/SocketCalls.h"
#include "platform/ports/SocketEvents.h"

namespace vandrel {

namespace {

bool isStream(int fd) {
    int type = 0;
    return getIntOption(fd, SOL_SOCKET, SO_TYPE, type) == 0 && type == SOCK_STREAM;
}

bool isConnected(int fd) {
    sockaddr_storage peer{};
    socklen_t len = sizeof peer;
    return getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &len) == 0;
}

} // namespace

SocketWatch::SocketWatch(int fd, SocketMessage message, uint16_t events)
    : fd_(fd), message_(message), events_(events) {
    setNonBlocking(fd);
    stream_ = isStream(fd);
    // Datagram sockets and streams already connected can be read at once; other streams wait for
    // connecting().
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
    // Callers change the phase first, so an event left out of the mask still moves the socket on.
    if (!(events_ & event)) return std::nullopt;
    return SocketEvent{event, error};
}

std::optional<SocketEvent> SocketWatch::connectEnded() {
    int err = 0;
    // Reading SO_ERROR also clears it, so the result is kept in err for the report below.
    if (getIntOption(fd_, SOL_SOCKET, SO_ERROR, err) != 0) err = socketError();
    if (err == 0 && !isConnected(fd_)) {
        pollfd ready = pollEntry(fd_, POLLOUT);
        if (pollSockets(&ready, 1, 0) == 0) return std::nullopt; // woken early: still connecting
        err = kNotConnected;
    }
    phase_ = err == 0 ? Phase::Open : Phase::Closed;
    return report(kFdConnect, wsaError(err));
}

// One byte peeked tells waiting data from the peer's close; a datagram socket has no close.
std::optional<SocketEvent> SocketWatch::dataOrClose() {
    char byte;
    ssize_t n = recv(fd_, &byte, 1, MSG_PEEK | kDontWait);
    int err = n < 0 ? socketError() : 0;
    // Windows Sockets tell a datagram longer than the byte peeked as an error.
    if (n > 0 || (!stream_ && (n == 0 || err == kMessageTooLong))) return report(kFdRead, 0);
    // A stream gets here with n == 0 for an orderly close, reported with error 0, or with a real
    // error such as a reset.
    if (wouldBlock(err) || !stream_) return std::nullopt;
    phase_ = Phase::Closed;
    return report(kFdClose, wsaError(err));
}

} // namespace vandrel
