#include "net/Ping.h"
#include <algorithm>

namespace vandrel {

PingHandler::PingHandler(Deps deps, uint16_t probePort) : d_(deps), probePort_(probePort) {}

void PingHandler::handleReply() {
    std::string address, data;
    uint16_t port = 0;
    std::optional<uint32_t> age;
    if (!d_.net.UdpRecvFrom(address, data, port, age)) return;
    if (port != probePort_) return;
    // The first answer counts. Nothing answers a probe that has not gone out: a reply then
    // belongs to an earlier one.
    const std::optional<uint32_t> sentAt = d_.probes.awaitingSince(address);
    if (!sentAt) return;
    uint32_t elapsed = d_.clock.now() - *sentAt;
    // The time the answer waited for the GUI thread is not the network's. One received before
    // its probe went out answered an earlier one and is measured from now, as without a stamp.
    if (age && *age <= elapsed) elapsed -= *age;
    const int32_t ping = int32_t(std::min<uint32_t>(elapsed / 2, kMaxPing));
    d_.probes.answered(address, ping);
    if (d_.list.setPingOf(address, ping) >= 0) d_.events.pingMeasured();
}

} // namespace vandrel
