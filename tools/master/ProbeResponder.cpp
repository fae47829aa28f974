/*
 * Opens one UDP socket per distinct server address and answers probes from it through delayed
 * callbacks on the poll loop. start fills responders_, and each watch refers to its entry by
 * index; pending_ counts the answers whose timers have yet to fire.
 */
#include "tools/master/ProbeResponder.h"
#include "net/Ports.h"
#include "tools/common/Lab.h"
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <set>
#include <stdexcept>
#include <unistd.h>

namespace vandrel::lab {

ProbeResponder::~ProbeResponder() {
    for (const Responder& r : responders_) {
        loop_.unwatch(r.fd);
        close(r.fd);
    }
}

uint16_t ProbeResponder::start(const std::vector<GameServer>& servers, uint16_t port) {
    std::set<std::string> bound;
    for (const GameServer& s : servers) {
        // A second bind to the same address and port would fail, so repeats are skipped.
        if (!bound.insert(s.address).second) continue;
        // Dereferenced unchecked: addresses must already be valid IPv4, as parseLine ensures.
        sockaddr_in local = *ipv4(s.address, port);
        int fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0 || bind(fd, sa(local), sizeof local) != 0) {
            // Saved before close, which may overwrite errno.
            std::string why = std::strerror(errno);
            if (fd >= 0) close(fd);
            throw std::runtime_error("cannot bind the probe port of " + endpoint(local) + ": " +
                                     why);
        }
        if (port == 0) {
            socklen_t len = sizeof local;
            getsockname(fd, sa(local), &len);
            port = ntohs(local.sin_port);
        }
        responders_.push_back({fd, s.address, s.delayMs});
        // An index stays valid when push_back moves the vector's elements; a reference would not.
        size_t index = responders_.size() - 1;
        loop_.watchRaw(fd, POLLIN, [this, index](short) { onReadable(index); });
    }
    return port;
}

void ProbeResponder::onReadable(size_t index) {
    const Responder& r = responders_[index];
    // Bounded so that one busy socket cannot hold up the others; what is left waits for the next
    // poll.
    for (int round = 0; round < 64; ++round) {
        char buf[2048];
        sockaddr_in from{};
        socklen_t len = sizeof from;
        ssize_t n = recvfrom(r.fd, buf, sizeof buf, 0, sa(from), &len);
        if (n < 0) return;
        std::string data(buf, size_t(n));
        std::string who = r.address + " from " + endpoint(from);
        if (data != kProbe) {
            // An unset delay means silence, while a delay of 0 still answers, through a timer.
            say("ignored " + who + ": " + printable(data));
        } else if (!r.delayMs) {
            say("silent " + who);
        } else if (pending_ >= kMaxPending) {
            say("dropped " + who + ": too many answers waiting");
        } else {
            say("probe " + who);
            ++pending_;
            int fd = r.fd;
            std::string server = r.address;
            loop_.after(*r.delayMs, [this, fd, server, from]() mutable {
                --pending_;
                sendto(fd, kProbe.data(), kProbe.size(), 0, sa(from), sizeof from);
                say("pong " + server + " to " + endpoint(from));
            });
        }
    }
}

} // namespace vandrel::lab
