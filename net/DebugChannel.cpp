#include "net/DebugChannel.h"

namespace vandrel {

DebugChannel::DebugChannel(Deps deps, std::string monitorAddress, uint16_t monitorPort)
    : d_(deps), monitorAddress_(std::move(monitorAddress)), monitorPort_(monitorPort) {}

namespace {
// A handler that traces without end still sends them out in bounded batches.
constexpr size_t kMaxKept = 256;
} // namespace

void DebugChannel::debugLog(const std::string& text) {
    if (!on_) return;
    kept_.push_back(text);
    if (kept_.size() >= kMaxKept)
        flush();
    else if (d_.pace && !d_.pace->active())
        d_.pace->start(kPaceMs, [this] { flush(); });
}

void DebugChannel::flush() {
    if (kept_.empty()) return;
    d_.net.debugSendAll(kept_);
    kept_.clear();
}

void DebugChannel::sendHello() {
    flush();
    d_.net.debugSend(kHello);
}

void DebugChannel::handleActivation() {
    std::string data, address;
    uint16_t port = 0;
    d_.net.debugRecv(data, address, port);
    if (data.empty() || data[0] != kActivation) return;
    if (address != monitorAddress_ || port != monitorPort_) return;
    // Once a start-up: a monitor that repeats its answer (any user may bind its port) only
    // keeps the traces on, and brings up no box of the window's again. The window's box is
    // modal and lets events run: the traces switch on when it is closed.
    if (on_ || activating_) return;
    activating_ = true;
    d_.events.monitorActivated();
    activating_ = false;
    on_ = true;
}

} // namespace vandrel
