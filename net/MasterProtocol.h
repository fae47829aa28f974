#pragma once
#include "core/State.h"
#include "net/Ports.h"
#include "platform/ports/Clock.h"
#include <string>

namespace vandrel {

// Frames the master's byte stream into messages and acts on each.
class MasterProtocol {
public:
    // A master that never sends LF NUL may not make Pending grow past this.
    static constexpr size_t kPendingCap = 1 << 20;

    struct Deps {
        State& state;
        Clock& clock;
        SocketPort& sockets;
        ListPort& list;
        StatusPort& status;
        OutputPort& output;
        Trace& trace;
        Refresher& refresher;
    };
    explicit MasterProtocol(Deps deps, uint16_t probePort = kMasterPort);

    void processMessage(const std::string& data);
    void AddServ(const std::string& record);

private:
    Deps d_;
    uint16_t probePort_;
};

} // namespace vandrel
