#pragma once
#include "core/State.h"
#include "net/LinkState.h"
#include "net/MasterProtocol.h"
#include "net/Ports.h"
#include "net/SessionEvents.h"
#include "net/SocketLayer.h"
#include "platform/ports/Clock.h"
#include "platform/ports/SocketEvents.h"
#include <cstdint>
#include <deque>
#include <string>

namespace vandrel {

class DebugChannel;
class Ping;

// The life of the master connection: event dispatch, connect, refresh gates, timers.
class Connection : public EventSink, public Refresher {
  public:
    static inline const std::string kVersionRequest{"?V\r\n"};
    static inline const std::string kListRequest{"?G\r\n"};
    static inline const std::string kKeepAliveRequest{"?K\r\n"};
    // The periods of the two timers that drive it: the tick and the reconnect timer.
    static constexpr int kTickMs = 100;
    static constexpr int kReconnectMs = 90000;
    // What a failed lookup of the master's name shows (WSAHOST_NOT_FOUND).
    static constexpr uint16_t kHostNotFound = 11001;
    // Master events that wait while one is handled; one read, a connect and a close at most
    // come from one connection, so a full queue means something is wrong: drop the rest.
    static constexpr size_t kQueueCap = 16;

    struct Deps {
        ServerList& list;
        const Settings& settings;
        LinkState& link;
        Clock& clock;
        SocketLayer& net;
        MasterProtocol& protocol;
        Ping& ping;
        DebugChannel& debug;
        SessionObserver& events;
        ReadYield& yield;
        ReadPause& reads;
    };
    explicit Connection(Deps deps, uint16_t masterPort = kMasterPort);

    void appMessage(SocketMessage message, SocketEvent event) override;
    void connectToMaster();
    void checkServers() override;
    bool refreshNow() override;
    bool retryNow() override;
    void setRefreshWatched(bool watched) override { refreshWatched_ = watched; }
    void tick();
    void reconnectTick();
    // The master's version reply (as the framer reports it): connected, and the first listing
    // asked for. A repeat counts as a refresh.
    void versionReceived(const std::string& version);
    // The master's end-of-list message.
    void listEnded();

  private:
    void handleMessage(SocketMessage message, SocketEvent event);
    void masterEvent(SocketEvent event);
    void queueMasterEvent(SocketEvent event);
    void masterRead();
    void masterResolved(const LookupResult& result);
    void connectFailed(uint16_t code);
    void masterClosed();
    bool due(uint32_t at);

    Deps d_;
    uint16_t masterPort_;
    bool refreshWatched_ = false;
    // Set while a master event is handled: processMessage is never entered twice.
    bool handlingMaster_ = false;
    std::deque<SocketEvent> queued_;
};

} // namespace vandrel
