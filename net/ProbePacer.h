#pragma once
#include "core/ServerList.h"
#include "net/Ports.h"
#include "platform/ports/Clock.h"
#include <cstdint>

namespace vandrel {

// Sends the ping probes at a bounded rate, so a master that names many addresses cannot
// make the browser flood them. A burst covers any real listing at once; probes past it wait
// their turn and go out as the rate allows, each timed from the moment it is sent.
class ProbePacer {
  public:
    static constexpr uint32_t kBurst = 5000;
    static constexpr uint32_t kPerSecond = 1000;

    ProbePacer(ServerList& list, Clock& clock, SocketPort& sockets, uint16_t port);

    // The probe of a record about to be appended to the list: sent now, or held.
    void probe(TServ& serv);
    // Sends the held probes the rate allows by now.
    void sendHeld();
    // The records of the held probes are gone (a new listing).
    void dropHeld() { held_ = 0; }

  private:
    bool takeToken();
    void send(TServ& serv);

    ServerList& list_;
    Clock& clock_;
    SocketPort& sockets_;
    uint16_t port_;
    uint64_t milliTokens_ = uint64_t(kBurst) * 1000;
    uint32_t refilledAt_;
    size_t held_ = 0; // records of the listing whose probe waits
};

} // namespace vandrel
