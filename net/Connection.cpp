#include "net/Connection.h"
#include "net/DebugChannel.h"
#include "net/Ping.h"
#include <cstring>

namespace vandrel {

namespace {
// No due time is ever set further ahead than the longest automatic refresh period; one that
// seems further ahead was set more than 2^31 ms ago (or is start-up's 0) and is past.
constexpr uint32_t kLongestDelayMs = 65535u * 1000u;

// The address as the lookup gives it (network byte order, as it lies in memory).
std::string dotted(uint32_t address) {
    unsigned char b[4];
    std::memcpy(b, &address, 4);
    return std::to_string(b[0]) + "." + std::to_string(b[1]) + "." + std::to_string(b[2]) + "." +
           std::to_string(b[3]);
}
} // namespace

Connection::Connection(Deps deps, uint16_t masterPort) : d_(deps), masterPort_(masterPort) {}

bool Connection::due(uint32_t at) {
    uint32_t now = d_.clock.now();
    return isDue(now, at) || at - now > kLongestDelayMs;
}

void Connection::appMessage(SocketMessage message, SocketEvent event) {
    handleMessage(message, event);
    d_.debug.eventDone();
}

void Connection::handleMessage(SocketMessage message, SocketEvent event) {
    const bool read = event == SocketEvent{kFdRead, 0};
    switch (message) {
    case WM_TCPSOCK:
        if (handlingMaster_) return queueMasterEvent(event);
        handlingMaster_ = true;
        masterEvent(event);
        // What arrived meanwhile, in order; handling it may queue more.
        while (!queued_.empty()) {
            const SocketEvent next = queued_.front();
            queued_.pop_front();
            if (next.code == kFdRead) d_.reads.pauseReads(WM_TCPSOCK, false);
            masterEvent(next);
        }
        handlingMaster_ = false;
        break;
    case WM_UDPSOCK:
        if (read) d_.ping.handleReply();
        break;
    case WM_DEBUGSOCK:
        if (read) d_.debug.handleActivation();
        break;
    case WM_RESOLVED:
        if (!read) break;
        if (auto result = d_.net.resolvedMaster()) masterResolved(*result);
        break;
    }
}

void Connection::queueMasterEvent(SocketEvent event) {
    const bool read = event.code == kFdRead;
    // One queued read takes what waits; the socket stays quiet until its turn comes, so
    // level-triggered readiness does not spin meanwhile.
    for (const SocketEvent& q : queued_)
        if (read && q.code == kFdRead) return;
    if (queued_.size() >= kQueueCap) return;
    queued_.push_back(event);
    if (read) d_.reads.pauseReads(WM_TCPSOCK, true);
}

void Connection::masterEvent(SocketEvent event) {
    switch (event.code) {
    case kFdRead:
        masterRead();
        break;
    case kFdConnect:
        if (event.error != 0) {
            connectFailed(event.error);
        } else {
            d_.net.tcpSend(kVersionRequest);
            d_.link.attemptSucceeded();
        }
        break;
    case kFdClose:
        masterClosed();
        break;
    }
}

void Connection::masterRead() {
    std::string text;
    d_.net.tcpRecv(text); // a failed receive leaves it empty
    d_.debug.debugLog("Revodu message recieved.. processing");
    d_.protocol.processMessage(text);
    d_.yield.yieldAfterRead();
}

void Connection::connectFailed(uint16_t code) {
    d_.events.connectFailed(code);
    d_.link.attemptFailed();
}

void Connection::masterClosed() {
    d_.link.closed();
    d_.list.clear();
    d_.net.netDone();
    d_.events.disconnected();
}

void Connection::connectToMaster() {
    d_.debug.debugLog("Connecting to RUDedoda");
    d_.link.attemptStarted(d_.clock.now());
    // A name is looked up off the GUI thread: the attempt follows its WM_RESOLVED.
    if (auto result = d_.net.resolveMaster()) masterResolved(*result);
}

void Connection::masterResolved(const LookupResult& result) {
    // No attempt, so no event would ever tell of it: show it as a failed attempt.
    if (!result.address) return connectFailed(kHostNotFound);
    if (d_.net.tcpConnect(masterPort_, dotted(*result.address))) d_.events.reconnectNotNeeded();
}

// A master that repeated its version reply would start a listing with each one, as fast as it
// can send them: a repeat counts as a refresh and waits for the same gates as the user's.
void Connection::versionReceived(const std::string& version) {
    if (d_.link.connected() && !d_.link.refreshAllowed()) {
        d_.debug.debugLog("NFK Version repeated before a refresh is allowed, ignored");
        return;
    }
    d_.link.versionReceived(d_.clock.now(), d_.net.localAddress());
    d_.events.versionReceived(version);
    checkServers();
}

void Connection::listEnded() {
    d_.link.listEnded();
    d_.events.listEnded();
    if (d_.link.requestGateOpen()) d_.events.refreshGatesChanged();
}

void Connection::checkServers() {
    if (!d_.link.refreshAllowed()) return;
    d_.list.clear();
    d_.link.listRequested(d_.clock.now());
    d_.events.refreshGatesChanged();
    d_.net.tcpSend(kListRequest);
}

bool Connection::refreshNow() {
    if (!d_.link.refreshAllowed()) return false;
    d_.debug.debugLog("Refresh clicked, checking servers");
    checkServers();
    return true;
}

bool Connection::retryNow() {
    LinkState& link = d_.link;
    if (!link.reconnecting() || !due(link.attemptAt() + LinkState::kRetryGapMs)) return false;
    d_.debug.debugLog("Refresh asked while disconnected, connecting again");
    // A press is one more attempt, counted in the caption as the timer's are.
    link.reconnectTick();
    d_.events.reconnectDue(link.reconnectCount());
    return true;
}

void Connection::tick() {
    LinkState& link = d_.link;
    if (due(link.keepAliveAt()) && link.connected()) {
        d_.net.tcpSend(kKeepAliveRequest);
        link.keepAliveSent(d_.clock.now());
    }
    // Under the pointer the gate opens as soon as the listing has ended, so the button shows it.
    if (due(link.requestGateAt()) && link.listGateOpen() && !link.requestGateOpen() &&
        refreshWatched_) {
        d_.debug.debugLog("Refresh is half-enabled 1");
        link.openRequestGate();
        d_.events.refreshGatesChanged();
    }
    if (due(link.requestGateAt()) && link.connected() && link.openRequestGate())
        d_.debug.debugLog("Refresh is half-enabled 1");
    const uint16_t rate = d_.settings.refreshRate;
    if (due(link.autoRefreshAt()) && rate != 0 && link.listGateOpen()) {
        link.autoRefreshed(d_.clock.now(), rate);
        checkServers();
    }
    d_.ping.sendHeld();
    d_.debug.eventDone();
}

void Connection::reconnectTick() {
    d_.link.reconnectTick();
    if (!d_.link.reconnecting()) return;
    d_.events.reconnectDue(d_.link.reconnectCount());
}

} // namespace vandrel
