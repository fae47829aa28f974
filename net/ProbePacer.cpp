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
    if (held_ == 0 && takeToken()) return send(serv);
    serv.probeHeld = true;
    ++held_;
}

void ProbePacer::sendHeld() {
    if (held_ == 0) return;
    // The list may have been sorted meanwhile: the held records are found by their mark.
    for (TServ& serv : list_.Servs) {
        if (!serv.probeHeld) continue;
        if (!takeToken()) return;
        send(serv);
    }
    held_ = 0;
}

} // namespace vandrel
