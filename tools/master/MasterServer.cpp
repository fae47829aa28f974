/*
 * Plays a scripted master over TCP on one PollLoop, answering request lines whole, in pieces, late
 * or not at all. When serving, start() opens the listener and the loop's callbacks drive the rest:
 * acceptClients() registers a client, onReady() gathers its bytes into lines, handle() picks the
 * answer, reply() cuts it into timed pieces and pump() sends those that are due. Callbacks carry a
 * client's id instead of a pointer. drop() is the one place that frees a client, and it can run
 * inside reply() or pump(), so their callers must look the id up again before touching the client.
 */
#include "tools/master/MasterServer.h"
#include "tools/common/Lab.h"
#include <cerrno>
#include <cstring>
#include <netinet/tcp.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace vandrel::lab {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

MasterServer::MasterServer(PollLoop& loop, MasterOptions options, std::vector<GameServer> servers)
    : loop_(loop), options_(std::move(options)), servers_(std::move(servers)),
      random_(options_.seed) {
    makeListing();
}

void MasterServer::makeListing() {
    listing_.clear();
    if (options_.listingBytes) {
        listing_ = *options_.listingBytes;
        return;
    }
    for (size_t i = 0; i < servers_.size(); ++i) {
        // With a cut at 2 and five servers, two records stay. A cut at or beyond the server count
        // keeps every record, and the test after the loop still leaves out the end message.
        if (options_.cutListingAfter && i == *options_.cutListingAfter) return;
        listing_ += serverRecord(servers_[i]);
    }
    // The explicit length keeps the NUL, which a plain C string would lose.
    if (!options_.cutListingAfter) listing_ += std::string("E\n\0", 3);
}

MasterServer::~MasterServer() {
    while (!clients_.empty())
        drop(clients_.begin()->first, "master ends");
    if (listener_ >= 0) {
        loop_.unwatch(listener_);
        close(listener_);
    }
}

sockaddr_in MasterServer::start() {
    sockaddr_in address = options_.listen;
    // No socket is made here, so a port of 0 stays 0 in the result.
    if (options_.mode == MasterOptions::Mode::Refuse) return address;
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    int on = 1;
    setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (listener_ < 0 || bind(listener_, sa(address), sizeof address) != 0 ||
        listen(listener_, 64) != 0)
        throw std::runtime_error("cannot listen on " + endpoint(address) + ": " +
                                 std::strerror(errno));
    socklen_t len = sizeof address;
    getsockname(listener_, sa(address), &len);
    // Ignoring: the system completes the connections, but nobody ever accepts them.
    if (options_.mode == MasterOptions::Mode::Serve)
        loop_.watchRaw(listener_, POLLIN, [this](short) { acceptClients(); });
    return address;
}

void MasterServer::acceptClients() {
    for (;;) {
        sockaddr_in peer{};
        socklen_t len = sizeof peer;
        int fd = accept4(listener_, sa(peer), &len, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) return;
        int on = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on); // chunks go out as cut
        // Ids are not reused, whereas the system hands out a closed descriptor's number again; a
        // late callback for a dropped client thus finds nothing.
        uint64_t id = nextId_++;
        Client& c = clients_[id];
        c.id = id;
        c.fd = fd;
        c.peer = endpoint(peer);
        say("connect " + c.peer);
        loop_.watchRaw(fd, POLLIN, [this, id](short revents) { onReady(id, revents); });
        if (options_.closeAfterMs)
            c.closeTimer =
                loop_.after(*options_.closeAfterMs, [this, id] { drop(id, "close-after"); });
    }
}

void MasterServer::onReady(uint64_t id, short revents) {
    // pump() may drop the client, so the lookup comes after it.
    if (revents & POLLOUT) pump(id);
    auto it = clients_.find(id);
    if (it == clients_.end() || !(revents & (POLLIN | POLLHUP | POLLERR))) return;
    Client& c = it->second;
    char buf[4096];
    ssize_t n = recv(c.fd, buf, sizeof buf, 0);
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
    if (n <= 0) return drop(id, n == 0 ? "by client" : std::strerror(errno));
    c.in.append(buf, size_t(n));
    // handle() may drop the client and leave c dangling, so count() has to be tested before c.in
    // is read.
    for (size_t end; clients_.count(id) && (end = c.in.find("\r\n")) != std::string::npos;) {
        std::string request = c.in.substr(0, end);
        c.in.erase(0, end + 2);
        handle(c, request);
    }
    // Only the unfinished tail counts here: 4096 bytes may wait, 4097 may not.
    if (clients_.count(id) && c.in.size() > kMaxRequest) drop(id, "request without line end");
}

void MasterServer::handle(Client& c, const std::string& request) {
    say("request " + c.peer + " " + printable(request));
    if (request == "?V") {
        reply(c, "V" + options_.version + std::string("\n\0", 2), false);
    } else if (request == "?G") {
        if (options_.reread) {
            try {
                // If this throws, the assignment never happens, and the old servers and listing
                // stay in use.
                servers_ = options_.reread();
                makeListing();
            } catch (const ServerFileError& e) {
                say("reread failed " + printable(e.what()));
            }
        }
        say("listing " + c.peer + " " + std::to_string(servers_.size()) + " servers");
        reply(c, listing_, options_.closeAfterList || options_.cutListingAfter);
    } else if (request == "?K") {
        reply(c, std::string("K\n\0", 3), false);
    } else if (request.rfind("?X", 0) == 0) {
        say("invite " + c.peer + " " + printable(request.substr(2)));
    } else {
        say("unknown " + c.peer + " " + printable(request));
    }
}

// Must not return 0, or the loop in reply() would not advance; reply() calls it only when chunks
// are random or chunk is not 0.
size_t MasterServer::nextChunk() {
    if (options_.randomChunks) return std::uniform_int_distribution<size_t>(1, 64)(random_);
    return options_.chunk;
}

// Pieces leave in order: a reply never overtakes an earlier one, whatever its delay.
void MasterServer::reply(Client& c, const std::string& bytes, bool closeAfter) {
    if ((c.queued += bytes.size()) > kMaxQueued) return drop(c.id, "not reading its replies");
    Time due = steady_clock::now() + milliseconds(options_.delayMs);
    // pump() looks only at the front piece, so due times must not fall along the queue. Without a
    // delay, ten bytes in chunks of 4 with a 1 ms gap fall due at 0, 1 and 2 ms; a second reply
    // queued meanwhile starts at 2 ms, not before.
    if (!c.out.empty() && c.out.back().due > due) due = c.out.back().due;
    bool cut = options_.chunk || options_.randomChunks;
    for (size_t at = 0; at < bytes.size();) {
        size_t size = cut ? nextChunk() : bytes.size();
        size = std::min(size, bytes.size() - at);
        bool last = at + size == bytes.size();
        c.out.push_back({due, bytes.substr(at, size), closeAfter && last});
        at += size;
        due += milliseconds(options_.chunkGapMs);
    }
    pump(c.id);
}

void MasterServer::pump(uint64_t id) {
    auto it = clients_.find(id);
    if (it == clients_.end()) return;
    Client& c = it->second;
    loop_.cancel(c.pumpTimer);
    c.pumpTimer = 0;
    Time now = steady_clock::now();
    while (!c.out.empty()) {
        Piece& p = c.out.front();
        if (p.due > now) {
            // Rounds up, so 1.2 ms becomes 2; rounding down would wake the timer before the piece
            // is due.
            auto wait = std::chrono::ceil<milliseconds>(p.due - now).count();
            c.pumpTimer = loop_.after(uint32_t(wait), [this, id] { pump(id); });
            break;
        }
        ssize_t n = send(c.fd, p.bytes.data() + c.sent, p.bytes.size() - c.sent, MSG_NOSIGNAL);
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            // POLLOUT brings onReady() back to pump() once there is room, and c.sent remembers how
            // far the front piece got.
            loop_.setRawEvents(c.fd, POLLIN | POLLOUT);
            return;
        }
        if (n < 0) return drop(id, std::strerror(errno));
        c.sent += size_t(n);
        if (c.sent < p.bytes.size()) continue;
        bool closeNow = p.closeAfter;
        c.queued -= p.bytes.size();
        c.out.pop_front();
        c.sent = 0;
        if (closeNow) return drop(id, "after listing");
    }
    // If POLLOUT stayed on, a writable socket with nothing to send would wake the loop again and
    // again.
    loop_.setRawEvents(c.fd, POLLIN);
}

void MasterServer::drop(uint64_t id, const std::string& why) {
    auto it = clients_.find(id);
    if (it == clients_.end()) return;
    Client& c = it->second;
    say("close " + c.peer + " (" + why + ")");
    loop_.cancel(c.pumpTimer);
    loop_.cancel(c.closeTimer);
    loop_.unwatch(c.fd);
    close(c.fd);
    clients_.erase(it);
}

} // namespace vandrel::lab
