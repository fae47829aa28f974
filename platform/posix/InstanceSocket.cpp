#include "platform/posix/InstanceSocket.h"
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace vandrel {

namespace {

constexpr char kShow[] = "show\n";
constexpr int kAnswerMs = 2000; // a running browser answers within this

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

// Whoever listens there runs as this user: any user may take an abstract name.
bool ownPeer(int fd) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::getuid();
}

enum class Asked { Shown, Nobody, Stranger };

// Asks the browser listening at the address to show its window.
Asked askToShow(const sockaddr_un& address, socklen_t length) {
    const int fd = localSocket();
    if (fd < 0) return Asked::Nobody;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
        ::close(fd);
        return Asked::Nobody;
    }
    if (!ownPeer(fd)) {
        ::close(fd);
        return Asked::Stranger;
    }
    bool asked = false;
    if (::send(fd, kShow, sizeof kShow - 1, MSG_NOSIGNAL) == ssize_t(sizeof kShow - 1)) {
        // Its answer tells that it took the request; a closed socket without one counts too.
        pollfd wait{fd, POLLIN, 0};
        char answer;
        // A browser that does not answer in time (stopped, frozen) is not waited for.
        asked = ::poll(&wait, 1, kAnswerMs) > 0 && ::recv(fd, &answer, 1, MSG_DONTWAIT) >= 0;
    }
    ::close(fd);
    return asked ? Asked::Shown : Asked::Nobody;
}

} // namespace

InstanceSocket::~InstanceSocket() {
    if (fd_ >= 0) ::close(fd_);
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
            return Claim::Failed;
        case Asked::Nobody:
            break;
        }
        const int fd = localSocket();
        if (fd < 0) return Claim::Failed;
        if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0 &&
            ::listen(fd, 4) == 0) {
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
            fd_ = fd;
            return Claim::First;
        }
        const int err = errno;
        ::close(fd);
        if (err != EADDRINUSE) return Claim::Failed;
    }
    return Claim::Failed;
}

bool InstanceSocket::takeRequest() {
    const int peer = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (peer < 0) return false;
    // A start sends its request at once; one that does not is not waited for long.
    pollfd wait{peer, POLLIN, 0};
    char request[sizeof kShow - 1] = {};
    const bool show =
        ::poll(&wait, 1, 200) > 0 &&
        ::recv(peer, request, sizeof request, MSG_DONTWAIT) == ssize_t(sizeof request) &&
        std::memcmp(request, kShow, sizeof request) == 0;
    ::send(peer, "1", 1, MSG_NOSIGNAL | MSG_DONTWAIT);
    ::close(peer);
    return show;
}

} // namespace vandrel
