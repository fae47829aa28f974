/*
 * Tracks the connection's flags and due times from the caller's clock: versionReceived opens both
 * gates, listRequested closes them, and closed starts the reconnecting state that reset ends.
 */
#include "net/LinkState.h"
#include <utility>

namespace vandrel {

void LinkState::reset(uint32_t now, uint16_t refreshSeconds) {
    reconnecting_ = false;
    requestGate_ = listGate_ = connected_ = false;
    // 30 seconds give now + 30000, wrapping at 32 bits.
    autoRefreshAt_ = now + uint32_t(refreshSeconds) * 1000u;
    localIp_.clear();
}

void LinkState::versionReceived(uint32_t now, std::string localIp) {
    connected_ = true;
    keepAliveAt_ = now + kKeepAliveMs;
    listGate_ = requestGate_ = true;
    localIp_ = std::move(localIp);
}

void LinkState::listRequested(uint32_t now) {
    listGate_ = requestGate_ = false;
    requestGateAt_ = now + kRequestGateMs;
}

// The list gate stays as it was: a new start-up closes it.
void LinkState::closed() {
    connected_ = false;
    requestGate_ = false;
    reconnecting_ = true;
}

// True only when this call opened the gate, so a caller can trace it once.
bool LinkState::openRequestGate() {
    return !std::exchange(requestGate_, true);
}

void LinkState::autoRefreshed(uint32_t now, uint16_t refreshSeconds) {
    autoRefreshAt_ = now + uint32_t(refreshSeconds) * 1000u;
}

} // namespace vandrel
