#include "platform/posix/InstanceSocket.h"
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace vandrel {

namespace {

constexpr char kShow[] = "show\n";
constexpr int kAnswerMs = 2000; // a running browser answers within this

bool addressOf(const std::string& path, sockaddr_un& address) {
    address = {};
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

int localSocket() {
    return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
}

// Asks the browser listening at the address to show its window; false when none listens.
bool askToShow(const sockaddr_un& address) {
    const int fd = localSocket();
    if (fd < 0) return false;
    bool asked = false;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
        ::send(fd, kShow, sizeof kShow - 1, MSG_NOSIGNAL) == ssize_t(sizeof kShow - 1)) {
        // Its answer tells that it took the request; a closed socket without one counts too.
        pollfd wait{fd, POLLIN, 0};
        char answer;
        asked = ::poll(&wait, 1, kAnswerMs) >= 0 && ::recv(fd, &answer, 1, 0) >= 0;
    }
    ::close(fd);
    return asked;
}

} // namespace

InstanceSocket::~InstanceSocket() {
    if (fd_ < 0) return;
    ::close(fd_);
    ::unlink(path_.c_str());
}

InstanceSocket::Claim InstanceSocket::claim(const std::string& path) {
    sockaddr_un address;
    if (!addressOf(path, address)) return Claim::Failed;
    // Two starts at once: the one that loses the bind finds the winner listening.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (askToShow(address)) return Claim::Notified;
        const int fd = localSocket();
        if (fd < 0) return Claim::Failed;
        struct stat old;
        // A socket left by a browser that was killed: nobody answers on it.
        if (::lstat(path.c_str(), &old) == 0 && S_ISSOCK(old.st_mode)) ::unlink(path.c_str());
        const mode_t mask = ::umask(077);
        const bool bound =
            ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        ::umask(mask);
        if (bound && ::listen(fd, 4) == 0) {
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
            fd_ = fd;
            path_ = path;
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
