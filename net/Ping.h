#pragma once
#include "core/ServerList.h"
#include "net/Ports.h"
#include "net/SessionEvents.h"
#include "net/SocketLayer.h"
#include "platform/ports/Clock.h"
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <unordered_map>

namespace vandrel {

// The ping of the listed servers: their probes, sent at a bounded rate so that a master cannot
// make the browser flood anybody, and the answers matched to them.
//
// One probe per address (all go to the same port): the records of an address share it and its
// answer. None to an address that is no single host's: its records show no ping, as a server
// that never answers. A burst covers any real listing at once; probes past it wait their turn
// and go out as the rate allows, each timed from its sending.
class Ping {
  public:
    static constexpr int32_t kMaxPing = 999;
    static constexpr uint32_t kBurst = 5000;
    static constexpr uint32_t kPerSecond = 1000;

    struct Deps {
        ServerList& list;
        Clock& clock;
        SocketLayer& net;
        SessionObserver& events;
    };
    explicit Ping(Deps deps, uint16_t probePort = kMasterPort);

    // A new listing: its probes start afresh, and those still held for the old one are dropped.
    void newListing();
    // For a record of the listing about to be appended: its address's probe goes out now or is
    // held, unless it has one already or may get none. Returns the ping that its address's
    // answer gave so far, or -1.
    int32_t probe(const std::string& ip);
    // Sends the held probes the rate allows by now.
    void sendHeld();
    // One kFdRead of the UDP socket: one datagram, which may answer a probe and set the ping of
    // its address's records.
    void handleReply();
    // When the probe to `address` went out, while it has no answer yet. Nothing for a probe
    // still held: no datagram can answer it.
    std::optional<uint32_t> awaitingSince(const std::string& address) const;
    // Probes of the listing that are held or wait for their answer.
    size_t unanswered() const { return unanswered_; }
    bool holding() const { return !held_.empty(); }

  private:
    struct Probe {
        bool held = true;
        uint32_t sentAt = 0;
        int32_t ping = -1; // -1 until answered
    };
    bool takeToken();
    void send(uint32_t address, Probe& probe);

    Deps d_;
    uint16_t port_;
    uint64_t milliTokens_ = uint64_t(kBurst) * 1000;
    uint32_t refilledAt_;
    std::unordered_map<uint32_t, Probe> probes_; // by address
    std::deque<uint32_t> held_;                  // addresses, in the order of their records
    size_t unanswered_ = 0;
};

} // namespace vandrel
