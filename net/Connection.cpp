#include "net/Connection.h"
#include "net/DebugChannel.h"
#include "net/Ping.h"
#include <cstring>

namespace vandrel {

namespace {
// No due time is ever set further ahead than the longest automatic refresh period; one that
// seems further ahead was set more than 2^31 ms ago (or is start-up's 0) and is past.
constexpr uint32_t kLongestDelayMs = 65535u * 1000u;

// The address as ResolvePlanet gives it (network byte order, as it lies in memory).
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

void Connection::AppMessage(uint32_t message, uint32_t param) {
    bool read = eventCode(param) == FD_READ && errorCode(param) == 0;
    switch (message) {
    case WM_TCPSOCK:
        if (handlingMaster_) return queueMasterEvent(param);
        handlingMaster_ = true;
        masterEvent(param);
        // What arrived meanwhile, in order; handling it may queue more.
        while (!queued_.empty()) {
            uint32_t next = queued_.front();
            queued_.pop_front();
            if (eventCode(next) == FD_READ) d_.reads.pauseReads(WM_TCPSOCK, false);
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
        if (auto result = d_.net.PlanetResolved()) planetResolved(*result);
        break;
    default:
        break;
    }
}

void Connection::queueMasterEvent(uint32_t param) {
    bool read = eventCode(param) == FD_READ;
    // One queued read takes what waits; the socket stays quiet until its turn comes, so
    // level-triggered readiness does not spin meanwhile.
    for (uint32_t q : queued_)
        if (read && eventCode(q) == FD_READ) return;
    if (queued_.size() >= kQueueCap) return;
    queued_.push_back(param);
    if (read) d_.reads.pauseReads(WM_TCPSOCK, true);
}

void Connection::masterEvent(uint32_t param) {
    switch (eventCode(param)) {
    case FD_READ:
        masterRead();
        break;
    case FD_CONNECT:
        if (errorCode(param) != 0) {
            connectFailed(errorCode(param));
        } else {
            d_.net.TcpSend(kVersionRequest);
            d_.state.Reconnecting = false;
        }
        break;
    case FD_CLOSE:
        masterClosed();
        break;
    default:
        break;
    }
}

void Connection::masterRead() {
    std::string text;
    d_.net.TcpRecv(text); // a failed receive leaves it empty
    d_.debug.DebugLog("Revodu message recieved.. processing");
    d_.protocol.processMessage(text);
    d_.pump.processPendingEvents();
}

void Connection::connectFailed(uint16_t code) {
    d_.list.drawNotice("Error " + std::to_string(code));
    if (d_.output.logsTicked()) {
        d_.output.WriteWebScriptOff();
        d_.life.setTimer2(true);
    }
    d_.state.Reconnecting = true;
}

void Connection::masterClosed() {
    State& s = d_.state;
    s.Connected = false;
    s.list.Servs.clear();
    d_.list.ServsClear();
    d_.list.drawNotice("Disconnected from ROREdedir");
    s.RefreshHalf1 = false;
    s.Reconnecting = true;
    d_.net.NetDone();
    d_.life.setTimer2(true);
    d_.status.setCaption("Disconnected");
}

void Connection::ConnectToPlanet() {
    d_.debug.DebugLog("Connecting to RUDedoda");
    // A name is looked up off the GUI thread: the attempt follows its WM_RESOLVED.
    if (auto result = d_.net.ResolvePlanet()) planetResolved(*result);
}

void Connection::planetResolved(const LookupResult& result) {
    // No attempt, so no event would ever tell of it: show it as a failed attempt.
    if (!result.address) return connectFailed(kHostNotFound);
    d_.net.TcpConnect(masterPort_, dotted(*result.address));
}

void Connection::CheckServers() {
    State& s = d_.state;
    if (!bothGatesOpen()) return;
    s.list.Servs.clear();
    s.RefreshHalf2 = false;
    s.RefreshHalf1 = false;
    s.RefreshUnlockAt = d_.clock.now() + kRefreshGateMs;
    if (d_.refreshButton.refreshButtonHot()) d_.refreshButton.RefreshButtonRedraw();
    d_.net.TcpSend(kListRequest);
}

void Connection::iRefreshClick() {
    if (!bothGatesOpen()) return;
    d_.debug.DebugLog("Refresh clicked, checking servers");
    CheckServers();
    d_.refreshButton.RefreshButtonRedraw();
}

void Connection::Timer1Timer() {
    State& s = d_.state;
    if (due(s.NextKeepAlive) && s.Connected) {
        d_.net.TcpSend(kKeepAliveRequest);
        s.NextKeepAlive = d_.clock.now() + kKeepAliveMs;
    }
    if (due(s.RefreshUnlockAt) && s.RefreshHalf2 && !s.RefreshHalf1 &&
        d_.refreshButton.refreshButtonHot()) {
        d_.debug.DebugLog("Refresh is half-enabled 1");
        s.RefreshHalf1 = true;
        d_.refreshButton.RefreshButtonRedraw();
    }
    if (due(s.RefreshUnlockAt) && s.Connected) {
        if (!s.RefreshHalf1) d_.debug.DebugLog("Refresh is half-enabled 1");
        s.RefreshHalf1 = true;
    }
    uint16_t rate = s.settings.RefreshRate;
    if (due(s.NextAutoRefresh) && rate != 0 && s.RefreshHalf2) {
        s.NextAutoRefresh = d_.clock.now() + uint32_t(rate) * 1000u;
        CheckServers();
    }
    d_.protocol.sendHeldProbes();
    if (due(s.IpShowAt) && d_.status.ipMemoHidden()) {
        d_.status.setStatusText(0, "IP address:");
        d_.status.setIpMemoVisible(true);
    }
}

void Connection::Timer2Timer() {
    State& s = d_.state;
    ++s.ReconnectCount;
    if (!s.Reconnecting) return;
    d_.life.FormCreate();
    d_.status.setCaption("Connecting... \xB9" + std::to_string(s.ReconnectCount));
}

} // namespace vandrel
