#include "net/Ping.h"
#include <algorithm>
#include <utility>

namespace vandrel {

PingHandler::PingHandler(Deps deps, uint16_t probePort) : d_(deps), probePort_(probePort) {}

void PingHandler::handleReply() {
    std::string address, data;
    uint16_t port = 0;
    std::optional<uint32_t> age;
    if (!d_.net.UdpRecvFrom(address, data, port, age)) return;
    if (port != probePort_) return;
    ServerList& list = d_.list;
    int32_t index = list.ip2servEx(address);
    if (index < 0) return;
    const TServ& serv = std::as_const(list.Servs)[size_t(index)];
    // A second answer to the same probe would be measured from tick 0 and show 999 for a
    // server that answered in time: the first answer counts.
    if (serv.ping != -1) return;
    // Nothing answers a probe that has not gone out: a reply now belongs to an earlier one.
    if (serv.probeHeld) return;
    uint32_t elapsed = d_.clock.now() - serv.pingSent;
    // The time the answer waited for the GUI thread is not the network's. One received before
    // its probe went out answered an earlier one and is measured from now, as without a stamp.
    if (age && *age <= elapsed) elapsed -= *age;
    list.setPing(size_t(index), int32_t(std::min<uint32_t>(elapsed / 2, kMaxPing)));
    const TServ measured = serv; // handlers may change the list
    d_.events.pingMeasured(measured);
}

} // namespace vandrel
