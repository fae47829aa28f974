#pragma once
// One browser per user and local TCP port: a local socket that the first start listens on. A second
// start finds it, asks the first to show its window and ends. The socket's name is abstract:
// it lives in the network namespace, as the ports do, and goes with its owner, even a killed one.
// Any user may take such a name or connect to it: each side checks who the other runs as, and
// neither waits for the other longer than a bound.
#include <chrono>
#include <string>
#include <vector>

namespace vandrel {

class InstanceSocket {
  public:
    enum class Claim {
        First,    // nobody listened: this one does now
        Notified, // a running browser was asked to show its window
        Held,     // another user's listener, or one that did not answer in time: run without it
        Failed,   // neither (a name too long, a socket error, ...): run without it
    };
    InstanceSocket() = default;
    ~InstanceSocket();
    InstanceSocket(const InstanceSocket&) = delete;
    InstanceSocket& operator=(const InstanceSocket&) = delete;

    Claim claim(const std::string& name);
    // Readable while takeRequests has something to do; -1 unless this one came first.
    int fd() const { return watch_; }
    // Does what is due without waiting: takes the starts that wait at the socket, reads what
    // they sent, answers each complete request and closes the starts that stayed silent too
    // long. True when one asked for the window.
    bool takeRequests();

  private:
    using Time = std::chrono::steady_clock::time_point;
    struct Start {
        int fd;
        Time due;         // closed then if the request is not complete
        size_t heard = 0; // bytes of the request so far
    };
    enum class Heard { More, Show, Wrong };
    static Heard hear(Start& start);
    void acceptStarts(bool& show);
    void close(Start& start);
    void armTimer();

    int listener_ = -1;
    int watch_ = -1; // an epoll set of the listener, the timer and the starts
    int timer_ = -1; // fires when the first silent start is due
    std::vector<Start> starts_;
};

} // namespace vandrel
