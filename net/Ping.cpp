#include "net/Ping.h"
#include "net/HostAddress.h"
#include <algorithm>

namespace vandrel {

Ping::Ping(Deps deps, uint16_t probePort)
    : d_(deps), port_(probePort), refilledAt_(deps.clock.now()) {}

bool Ping::takeToken() {
    constexpr uint64_t full = uint64_t(kBurst) * 1000;
    const uint32_t now = d_.clock.now();
    // Past the time a full refill takes, more waiting adds nothing (and may be a wrap).
    const uint64_t elapsed = std::min<uint64_t>(now - refilledAt_, full / kPerSecond);
    refilledAt_ = now;
    milliTokens_ = std::min(full, milliTokens_ + elapsed * kPerSecond);
    if (milliTokens_ < 1000) return false;
    milliTokens_ -= 1000;
    return true;
}

void Ping::send(uint32_t address, Probe& probe) {
    probe.held = false;
    probe.sentAt = d_.clock.now();
    d_.net.udpSendTo(dottedText(address), kProbe, port_);
}

void Ping::newListing() {
    probes_.clear();
    held_.clear();
    unanswered_ = 0;
}

int32_t Ping::probe(const std::string& ip) {
    const auto address = dottedAddress(ip);
    if (!address || !isUnicastHost(*address)) return -1;
    const auto [it, fresh] = probes_.try_emplace(*address);
    if (!fresh) return it->second.ping;
    ++unanswered_;
    if (held_.empty() && takeToken())
        send(*address, it->second);
    else
        held_.push_back(*address);
    return -1;
}

void Ping::sendHeld() {
    while (!held_.empty() && takeToken()) {
        send(held_.front(), probes_[held_.front()]);
        held_.pop_front();
    }
}

void Ping::handleReply() {
    std::string address, data;
    uint16_t port = 0;
    std::optional<uint32_t> age;
    if (!d_.net.udpRecvFrom(address, data, port, age)) return;
    if (port != port_) return;
    // The first answer counts. Nothing answers a probe that has not gone out: a reply then
    // belongs to an earlier one.
    const std::optional<uint32_t> sentAt = awaitingSince(address);
    if (!sentAt) return;
    uint32_t elapsed = d_.clock.now() - *sentAt;
    // The time the answer waited for the GUI thread is not the network's. One received before
    // its probe went out answered an earlier one and is measured from now, as without a stamp.
    if (age && *age <= elapsed) elapsed -= *age;
    const int32_t ping = int32_t(std::min<uint32_t>(elapsed / 2, kMaxPing));
    probes_.at(*dottedAddress(address)).ping = ping; // for the address's later records too
    --unanswered_;
    if (d_.list.setPingOf(address, ping) >= 0) d_.events.pingMeasured();
}

std::optional<uint32_t> Ping::awaitingSince(const std::string& address) const {
    const auto key = dottedAddress(address);
    const auto it = key ? probes_.find(*key) : probes_.end();
    if (it == probes_.end() || it->second.held || it->second.ping != -1) return std::nullopt;
    return it->second.sentAt;
}

} // namespace vandrel
