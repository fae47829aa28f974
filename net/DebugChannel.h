#pragma once
#include "net/Ports.h"
#include "net/SessionEvents.h"
#include "net/SocketLayer.h"
#include "platform/ports/OneShot.h"
#include "platform/ports/Trace.h"
#include <string>
#include <vector>

namespace vandrel {

// Traces to the debug monitor, which switches them on by answering the hello.
class DebugChannel : public Trace {
  public:
    static inline const std::string kHello{"\x01"};
    static constexpr char kActivation = '\x02';

    struct Deps {
        SocketLayer& net;
        SessionObserver& events; // told when the monitor switches the traces on
        // None: the traces of a socket event or tick leave at its end. A window passes its
        // frame's pace, so that a burst of events costs the monitor a few wake-ups.
        OneShotPort* pace = nullptr;
    };
    static constexpr int kPaceMs = 16;
    // The monitor's address and port: only its activation counts.
    explicit DebugChannel(Deps deps, std::string monitorAddress = "127.0.0.1",
                          uint16_t monitorPort = kMonitorPort);

    // Kept until flush, so that a burst of traces leaves in few system calls.
    void debugLog(const std::string& text) override;
    // The end of a socket event or tick: the kept traces go out, or at the pace's call.
    void eventDone() {
        if (!d_.pace) flush();
    }
    // The kept traces go out now, in order.
    void flush();
    // Sent by every run of start-up, whether traces are on or not.
    void sendHello();
    // One kFdRead of the debug socket.
    void handleActivation();
    // Start-up: the traces are off until the monitor answers again.
    void reset() {
        flush();
        on_ = false;
    }
    bool tracing() const { return on_; }

  private:
    Deps d_;
    std::string monitorAddress_;
    uint16_t monitorPort_;
    bool activating_ = false; // the observers hear of the activation
    bool on_ = false;
    std::vector<std::string> kept_;
};

} // namespace vandrel
