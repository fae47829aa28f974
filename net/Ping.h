#pragma once
#include "core/ServerList.h"
#include "net/Ports.h"
#include "net/SessionEvents.h"
#include "net/SocketLayer.h"
#include "platform/ports/Clock.h"

namespace vandrel {

// Matches a game server's answer to its probe and sets the record's ping.
class PingHandler {
  public:
    static constexpr int32_t kMaxPing = 999;

    struct Deps {
        ServerList& list;
        Clock& clock;
        SocketLayer& net;
        SessionObserver& events;
    };
    explicit PingHandler(Deps deps, uint16_t probePort = kMasterPort);

    // One kFdRead of the UDP socket: one datagram.
    void handleReply();

  private:
    Deps d_;
    uint16_t probePort_;
};

} // namespace vandrel
