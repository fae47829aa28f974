#pragma once
#include "core/State.h"
#include "net/MasterProtocol.h"
#include "net/Ports.h"
#include "net/SocketLayer.h"
#include "platform/ports/Clock.h"
#include "platform/ports/SocketEvents.h"
#include <cstdint>
#include <deque>
#include <string>

namespace vandrel {

class PingHandler;
class DebugChannel;

// The life of the master connection: event dispatch, connect, refresh gates, timers.
class Connection : public EventSink, public Refresher {
  public:
    static inline const std::string kVersionRequest{"?V\r\n"};
    static inline const std::string kListRequest{"?G\r\n"};
    static inline const std::string kKeepAliveRequest{"?K\r\n"};
    static constexpr uint32_t kRefreshGateMs = 1000;
    // The periods of the two timers that drive it: Timer1Timer and Timer2Timer.
    static constexpr int kTimer1Ms = 100;
    static constexpr int kTimer2Ms = 90000;
    // What a failed lookup of the master's name shows (WSAHOST_NOT_FOUND).
    static constexpr uint16_t kHostNotFound = 11001;
    // Master events that wait while one is handled; one read, a connect and a close at most
    // come from one connection, so a full queue means something is wrong: drop the rest.
    static constexpr size_t kQueueCap = 16;

    struct Deps {
        State& state;
        Clock& clock;
        SocketLayer& net;
        MasterProtocol& protocol;
        PingHandler& ping;
        DebugChannel& debug;
        ListPort& list;
        RefreshButtonPort& refreshButton;
        StatusPort& status;
        OutputPort& output;
        LifePort& life;
        EventPump& pump;
        ReadPause& reads;
    };
    explicit Connection(Deps deps, uint16_t masterPort = kMasterPort);

    void AppMessage(uint32_t message, uint32_t param) override;
    void ConnectToPlanet();
    void CheckServers() override;
    void iRefreshClick();
    void Timer1Timer();
    void Timer2Timer();

  private:
    void masterEvent(uint32_t param);
    void queueMasterEvent(uint32_t param);
    void masterRead();
    void planetResolved(const LookupResult& result);
    void connectFailed(uint16_t code);
    void masterClosed();
    bool bothGatesOpen() const { return d_.state.RefreshHalf1 && d_.state.RefreshHalf2; }
    bool due(uint32_t at);

    Deps d_;
    uint16_t masterPort_;
    // Set while a master event is handled: processMessage is never entered twice.
    bool handlingMaster_ = false;
    std::deque<uint32_t> queued_;
};

} // namespace vandrel
