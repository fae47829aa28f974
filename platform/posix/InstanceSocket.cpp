#include "platform/posix/InstanceSocket.h"
#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <sys/timerfd.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>

namespace vandrel {

namespace {

using Clock = std::chrono::steady_clock;

constexpr char kShow[] = "show\n";
constexpr size_t kShowSize = sizeof kShow - 1;
// A second start waits this long for a running browser, the connect and the answer together.
constexpr auto kAnswer = std::chrono::seconds(2);
// A start sends its request as soon as it is connected: one silent for this long is no start.
constexpr auto kSilence = std::chrono::seconds(1);
// What a flood of connections can make the first browser hold.
constexpr size_t kMaxStarts = 8;
constexpr int kBacklog = 16;
// Accepted at one readiness; the rest wait for the next, so other events get their turn.
constexpr int kAcceptsAtOnce = 32;

// The abstract name: a NUL, then the name, no file.
socklen_t addressOf(const std::string& name, sockaddr_un& address) {
    address = {};
    address.sun_family = AF_UNIX;
    if (name.empty() || name.size() + 1 > sizeof address.sun_path) return 0;
    std::memcpy(address.sun_path + 1, name.data(), name.size());
    return socklen_t(offsetof(sockaddr_un, sun_path) + 1 + name.size());
}

int localSocket() {
    return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
}

// The other end runs as this user: any user may take an abstract name or connect to it.
bool ownPeer(int fd) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::getuid();
}

int msUntil(Clock::time_point deadline) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    return int(std::max<int64_t>(left.count(), 0));
}

enum class Asked { Shown, Nobody, Stranger, Silent };

// Asks the browser listening at the address to show its window.
Asked askToShow(const sockaddr_un& address, socklen_t length) {
    const auto deadline = Clock::now() + kAnswer;
    const int fd = localSocket();
    if (fd < 0) return Asked::Nobody;
    // A listener whose backlog is full holds a connect until it accepts; on a local socket the
    // send timeout bounds that wait (a non-blocking connect would only fail at once).
    const timeval bound{kAnswer.count(), 0};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &bound, sizeof bound);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
        const int err = errno;
        ::close(fd);
        return err == EAGAIN ? Asked::Silent : Asked::Nobody;
    }
    if (!ownPeer(fd)) {
        ::close(fd);
        return Asked::Stranger;
    }
    Asked asked = Asked::Nobody;
    if (::send(fd, kShow, kShowSize, MSG_NOSIGNAL) == ssize_t(kShowSize)) {
        // Its answer tells that it took the request; a closed socket without one counts too.
        pollfd wait{fd, POLLIN, 0};
        char answer;
        // A browser that does not answer in time (stopped, frozen) is not waited for.
        if (::poll(&wait, 1, msUntil(deadline)) <= 0)
            asked = Asked::Silent;
        else if (::recv(fd, &answer, 1, MSG_DONTWAIT) >= 0)
            asked = Asked::Shown;
    }
    ::close(fd);
    return asked;
}

bool watchReads(int watch, int fd) {
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = fd;
    return ::epoll_ctl(watch, EPOLL_CTL_ADD, fd, &event) == 0;
}

} // namespace

InstanceSocket::~InstanceSocket() {
    for (Start& start : starts_)
        close(start);
    for (int fd : {listener_, timer_, watch_})
        if (fd >= 0) ::close(fd);
}

InstanceSocket::Claim InstanceSocket::claim(const std::string& name) {
    sockaddr_un address;
    const socklen_t length = addressOf(name, address);
    if (length == 0) return Claim::Failed;
    // Two starts at once: the one that loses the bind finds the winner listening.
    for (int attempt = 0; attempt < 2; ++attempt) {
        switch (askToShow(address, length)) {
        case Asked::Shown:
            return Claim::Notified;
        case Asked::Stranger:
        case Asked::Silent:
            return Claim::Held;
        case Asked::Nobody:
            break;
        }
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0) return Claim::Failed;
        if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0 &&
            ::listen(fd, kBacklog) == 0) {
            listener_ = fd;
            watch_ = ::epoll_create1(EPOLL_CLOEXEC);
            timer_ = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
            if (watch_ < 0 || timer_ < 0 || !watchReads(watch_, listener_) ||
                !watchReads(watch_, timer_)) {
                for (int* own : {&listener_, &timer_, &watch_})
                    if (*own >= 0) ::close(std::exchange(*own, -1));
                return Claim::Failed;
            }
            return Claim::First;
        }
        const int err = errno;
        ::close(fd);
        if (err != EADDRINUSE) return Claim::Failed;
    }
    // Bound, and neither listening nor letting go of the name.
    return Claim::Held;
}

bool InstanceSocket::takeRequests() {
    if (watch_ < 0) return false;
    epoll_event ready[kMaxStarts + 2];
    const int count = ::epoll_wait(watch_, ready, int(std::size(ready)), 0);
    bool show = false;
    bool waiting = false;
    for (int i = 0; i < count; ++i) {
        const int fd = ready[i].data.fd;
        if (fd == listener_) {
            waiting = true;
        } else if (fd == timer_) {
            // Set again below, which also clears its expiry.
        } else if (auto start = std::find_if(starts_.begin(), starts_.end(),
                                             [fd](const Start& s) { return s.fd == fd; });
                   start != starts_.end()) {
            const Heard heard = hear(*start);
            show = show || heard == Heard::Show;
            if (heard != Heard::More) close(*start);
        }
    }
    const Time now = Clock::now();
    for (Start& start : starts_)
        if (start.due <= now) close(start);
    std::erase_if(starts_, [](const Start& s) { return s.fd < 0; });
    if (waiting) acceptStarts(show);
    armTimer();
    return show;
}

// Reads what has come; a complete request is answered.
InstanceSocket::Heard InstanceSocket::hear(Start& start) {
    char got[kShowSize];
    const ssize_t n = ::recv(start.fd, got, kShowSize - start.heard, MSG_DONTWAIT);
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) return Heard::More;
    if (n <= 0 || std::memcmp(got, kShow + start.heard, size_t(n)) != 0) return Heard::Wrong;
    start.heard += size_t(n);
    if (start.heard < kShowSize) return Heard::More;
    ::send(start.fd, "1", 1, MSG_NOSIGNAL | MSG_DONTWAIT);
    return Heard::Show;
}

void InstanceSocket::acceptStarts(bool& show) {
    for (int i = 0; i < kAcceptsAtOnce; ++i) {
        const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) return;
        // Another user's connection is no start of ours: closed unread.
        if (!ownPeer(fd)) {
            ::close(fd);
            continue;
        }
        // A start's request has usually come with it.
        Start start{fd, Clock::now() + kSilence};
        const Heard heard = hear(start);
        show = show || heard == Heard::Show;
        if (heard != Heard::More || !watchReads(watch_, fd)) {
            close(start);
            continue;
        }
        // The oldest silent one makes room.
        if (starts_.size() == kMaxStarts) {
            close(starts_.front());
            starts_.erase(starts_.begin());
        }
        starts_.push_back(start);
    }
}

void InstanceSocket::close(Start& start) {
    if (start.fd >= 0) ::close(std::exchange(start.fd, -1));
}

// The timer fires when the first of the silent starts is due (the first taken is the first due);
// with none, it is off.
void InstanceSocket::armTimer() {
    itimerspec when{};
    if (!starts_.empty()) {
        const auto left = std::max(starts_.front().due - Clock::now(), Clock::duration(1));
        const auto seconds = std::chrono::floor<std::chrono::seconds>(left);
        when.it_value.tv_sec = seconds.count();
        when.it_value.tv_nsec = std::chrono::nanoseconds(left - seconds).count();
    }
    ::timerfd_settime(timer_, 0, &when, nullptr);
}

} // namespace vandrel
