/*
 * Paces ping probes with a token bucket and keeps one probe per address. An address is probed once
 * per listing: at once when a token is free, otherwise queued until sendHeld finds tokens.
 * awaitingSince gives the send time from which a reply can be measured, and answered stores the
 * ping that later records of that address get back from probe.
 */
#include "net/ProbePacer.h"
#include "net/HostAddress.h"
#include <algorithm>

namespace vandrel {

ProbePacer::ProbePacer(Clock& clock, SocketPort& sockets, uint16_t port)
    : clock_(clock), sockets_(sockets), port_(port), refilledAt_(clock.now()) {}

bool ProbePacer::takeToken() {
    constexpr uint64_t full = uint64_t(kBurst) * 1000;
    const uint32_t now = clock_.now();
    // Past the time a full refill takes, more waiting adds nothing (and may be a wrap).
    const uint64_t elapsed = std::min<uint64_t>(now - refilledAt_, full / kPerSecond);
    refilledAt_ = now;
    // A token is 1000 units and each millisecond adds 1000, so 3 ms pay for three probes.
    milliTokens_ = std::min(full, milliTokens_ + elapsed * kPerSecond);
    if (milliTokens_ < 1000) return false;
    milliTokens_ -= 1000;
    return true;
}

void ProbePacer::send(uint32_t address, Probe& probe) {
    probe.held = false;
    probe.sentAt = clock_.now();
    sockets_.UdpSendTo(dottedText(address), kProbe, port_);
}

// The tokens are left alone, so a quick run of new listings gains no fresh burst.
void ProbePacer::newListing() {
    probes_.clear();
    held_.clear();
    unanswered_ = 0;
}

int32_t ProbePacer::probe(const std::string& ip) {
    const auto address = dottedAddress(ip);
    if (!address || !isUnicastHost(*address)) return -1;
    const auto [it, fresh] = probes_.try_emplace(*address);
    if (!fresh) return it->second.ping;
    ++unanswered_;
    // While others are held, a new address queues behind them and spends no token.
    if (held_.empty() && takeToken())
        send(*address, it->second);
    else
        held_.push_back(*address);
    return -1;
}

void ProbePacer::sendHeld() {
    while (!held_.empty() && takeToken()) {
        send(held_.front(), probes_[held_.front()]);
        held_.pop_front();
    }
}

std::optional<uint32_t> ProbePacer::awaitingSince(const std::string& address) const {
    const auto key = dottedAddress(address);
    const auto it = key ? probes_.find(*key) : probes_.end();
    if (it == probes_.end() || it->second.held || it->second.ping != -1) return std::nullopt;
    return it->second.sentAt;
}

void ProbePacer::answered(const std::string& address, int32_t ping) {
    const auto key = dottedAddress(address);
    const auto it = key ? probes_.find(*key) : probes_.end();
    // A repeated answer stops here, or one probe would lower unanswered_ twice.
    if (it == probes_.end() || it->second.held || it->second.ping != -1) return;
    it->second.ping = ping;
    --unanswered_;
}

} // namespace vandrel
