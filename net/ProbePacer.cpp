#include "net/ProbePacer.h"
#include <algorithm>

namespace vandrel {

ProbePacer::ProbePacer(ServerList& list, Clock& clock, SocketPort& sockets, uint16_t port)
    : list_(list), clock_(clock), sockets_(sockets), port_(port), refilledAt_(clock.now()) {}

bool ProbePacer::takeToken() {
    constexpr uint64_t full = uint64_t(kBurst) * 1000;
    const uint32_t now = clock_.now();
    // Past the time a full refill takes, more waiting adds nothing (and may be a wrap).
    const uint64_t elapsed = std::min<uint64_t>(now - refilledAt_, full / kPerSecond);
    refilledAt_ = now;
    milliTokens_ = std::min(full, milliTokens_ + elapsed * kPerSecond);
    if (milliTokens_ < 1000) return false;
    milliTokens_ -= 1000;
    return true;
}

void ProbePacer::send(TServ& serv) {
    serv.probeHeld = false;
    serv.pingSent = clock_.now();
    sockets_.UdpSendTo(serv.ip, kProbe, port_);
}

void ProbePacer::probe(TServ& serv) {
    // A record whose address waits already is covered by that probe: a reply only ever
    // counts for the last record of an address.
    const int32_t last = list_.ip2servEx(serv.ip);
    const bool waiting = last >= 0 && list_.Servs[size_t(last)].probeHeld;
    if (held_.empty() && !waiting && takeToken()) return send(serv);
    serv.probeHeld = true;
    if (!waiting) held_.push_back(serv.ip);
}

void ProbePacer::sendHeld() {
    while (!held_.empty()) {
        const int32_t index = list_.ip2servEx(held_.front());
        if (index >= 0 && list_.Servs[size_t(index)].probeHeld) {
            if (!takeToken()) return;
            send(list_.Servs[size_t(index)]);
        }
        held_.pop_front();
    }
}

} // namespace vandrel
