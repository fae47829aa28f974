#pragma once
#include "core/State.h"
#include "net/MasterProtocol.h"
#include "net/Ports.h"
#include "net/SocketEvents.h"
#include "net/SocketLayer.h"
#include "platform/ports/Clock.h"

namespace vandrel {

class PingHandler;
class DebugChannel;

// The life of the master connection: event dispatch, connect, refresh gates, timers.
class Connection : public EventSink, public Refresher {
public:
    struct Deps {
        State& state;
        Clock& clock;
        SocketLayer& net;
        MasterProtocol& protocol;
        PingHandler& ping;
        DebugChannel& debug;
        ListPort& list;
        StatusPort& status;
        OutputPort& output;
        LifePort& life;
    };
    explicit Connection(Deps deps, uint16_t masterPort = kMasterPort);

    void AppMessage(uint32_t message, uint32_t param) override;
    void ConnectToPlanet();
    void CheckServers() override;
    void iRefreshClick();
    void Timer1Timer();
    void Timer2Timer();
};

} // namespace vandrel
