#pragma once
// The master connection as the network layer keeps it. Only the network writes it, through
// the steps below, so each rule is written once; front ends ask it.
#include <cstdint>
#include <string>

namespace vandrel {

class LinkState {
  public:
    static constexpr uint32_t kKeepAliveMs = 60000; // "?K" to the master while connected
    static constexpr uint32_t kRequestGateMs = 1000;
    // The user's refresh retries a lost or refused connection at once, but no attempt follows
    // another sooner than this.
    static constexpr uint32_t kRetryGapMs = 1000;

    bool connected() const { return connected_; }
    // A listing may be asked for: both gates are open.
    bool refreshAllowed() const { return requestGate_ && listGate_; }
    // Opens one second after a listing was asked for.
    bool requestGateOpen() const { return requestGate_; }
    // Opens with the version reply and at the end of each listing.
    bool listGateOpen() const { return listGate_; }
    // The listing asked for last has arrived whole.
    bool listingComplete() const { return connected_ && listGate_; }
    // A connection was lost or refused: the reconnect timer's next tick starts again.
    bool reconnecting() const { return reconnecting_; }
    uint8_t reconnectCount() const { return reconnectCount_; }
    uint32_t keepAliveAt() const { return keepAliveAt_; }
    uint32_t requestGateAt() const { return requestGateAt_; }
    uint32_t autoRefreshAt() const { return autoRefreshAt_; }
    // When the last attempt to reach the master began.
    uint32_t attemptAt() const { return attemptAt_; }
    const std::string& localIp() const { return localIp_; }

    // Start-up: nothing connected, the automatic refresh counted from now with the period in
    // force (0 at the first start).
    void reset(uint32_t now, uint16_t refreshSeconds);
    void attemptStarted(uint32_t now) { attemptAt_ = now; }
    void attemptSucceeded() { reconnecting_ = false; }
    void attemptFailed() { reconnecting_ = true; }
    void versionReceived(uint32_t now, std::string localIp);
    void listRequested(uint32_t now);
    void listEnded() { listGate_ = true; }
    void closed();
    // The request gate opens; false when it was open already.
    bool openRequestGate();
    void keepAliveSent(uint32_t now) { keepAliveAt_ = now + kKeepAliveMs; }
    void autoRefreshed(uint32_t now, uint16_t refreshSeconds);
    void reconnectTick() { ++reconnectCount_; }

  private:
    bool connected_ = false;
    bool requestGate_ = false;
    bool listGate_ = false;
    bool reconnecting_ = false;
    uint8_t reconnectCount_ = 0;
    uint32_t keepAliveAt_ = 0;
    uint32_t requestGateAt_ = 0;
    uint32_t autoRefreshAt_ = 0;
    uint32_t attemptAt_ = 0;
    std::string localIp_;
};

} // namespace vandrel
