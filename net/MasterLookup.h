#pragma once
// The master's name looked up on a worker thread, so that a slow or dead name server never
// holds up the GUI thread; the answer comes back through the event delivery as WM_RESOLVED.
#include "net/SocketLayer.h"
#include "platform/ports/SocketEvents.h"
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace vandrel {

// A name's first IPv4 address in network byte order, or nothing. Called on the worker thread:
// it may block, and must own whatever it uses.
using NameLookup = std::function<std::optional<uint32_t>(const std::string& name)>;

// The system's lookup (getaddrinfo).
std::optional<uint32_t> lookUpIpv4(const std::string& name);
// The address of a name that is one (dotted or another numeric form), without asking anybody.
std::optional<uint32_t> numericIpv4(const std::string& name);

class MasterLookup {
  public:
    MasterLookup(EventDelivery& delivery, NameLookup lookUp);
    ~MasterLookup();
    MasterLookup(const MasterLookup&) = delete;
    MasterLookup& operator=(const MasterLookup&) = delete;

    // Starts looking the name up. One lookup runs at a time: one still running is abandoned,
    // and this one starts when it has ended. False when none can be started (no descriptor or
    // thread to be had).
    bool start(const std::string& name);
    // The answer of the lookup that runs, or of one waiting to start, will be dropped.
    void abandon();
    // After WM_RESOLVED: how the current lookup ended; nothing for an abandoned one's answer.
    std::optional<LookupResult> take();

  private:
    bool launch(const std::string& name);

    EventDelivery& delivery_;
    NameLookup lookUp_;
    // The answers' socket pair: the GUI side reads, each worker sends on a copy of writeEnd_.
    int readEnd_ = -1;
    int writeEnd_ = -1;
    uint64_t current_ = 0; // the lookup whose answer counts
    bool running_ = false; // a worker's answer is still to come
    std::optional<std::string> waiting_;
};

} // namespace vandrel
