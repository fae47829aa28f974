#pragma once
// One browser per user and local TCP port: a local socket that the first start listens on. A second
// start finds it, asks the first to show its window and ends. The socket's name is abstract:
// it lives in the network namespace, as the ports do, and goes with its owner, even a killed one.
#include <string>

namespace vandrel {

class InstanceSocket {
  public:
    enum class Claim {
        First,    // nobody listened: this one does now
        Notified, // a running browser was asked to show its window
        Failed,   // neither (a name too long, a socket error, another user's listener, ...):
                  // run without it
    };
    InstanceSocket() = default;
    ~InstanceSocket();
    InstanceSocket(const InstanceSocket&) = delete;
    InstanceSocket& operator=(const InstanceSocket&) = delete;

    Claim claim(const std::string& name);
    // The listening socket, -1 unless this one came first.
    int fd() const { return fd_; }
    // A start waiting on the socket: accepted and answered; true when it asked for the window.
    bool takeRequest();

  private:
    int fd_ = -1;
};

} // namespace vandrel
