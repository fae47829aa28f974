#pragma once
#include "core/ServerList.h"
#include "net/LinkState.h"
#include "net/Ports.h"
#include "net/ProbePacer.h"
#include "net/SessionEvents.h"
#include "platform/ports/Clock.h"
#include "platform/ports/Trace.h"
#include <cstddef>
#include <string>

namespace vandrel {

namespace test {
struct MasterProtocolPeer;
}

// Frames the master's byte stream into messages and acts on each.
//
// Messages end with LF NUL. The fixed-length kinds ('V' 6 bytes, 'E' and 'K' 3 bytes) are
// removed by their length; 'L' and any unknown kind are consumed through their first LF NUL.
// The unframed rest stays pending between calls.
class MasterProtocol {
  public:
    // A master that never sends LF NUL may not make Pending grow past this. Beyond it the
    // unframed bytes are dropped, and the rest of that message up to its LF NUL with them.
    static constexpr size_t kPendingCap = 1 << 20;
    // Far above any real listing; records past it are dropped, so a master cannot make the
    // list (and the work of each redraw) grow without end.
    static constexpr size_t kMaxRows = 10000;
    // Real records are a few dozen bytes: a longer one is dropped whole, so no record can
    // make the list's memory (and the work of each redraw) large.
    static constexpr size_t kMaxRecord = 2048;

    struct Deps {
        ServerList& list;
        LinkState& link;
        Clock& clock;
        SocketPort& sockets;
        SessionObserver& events;
        Trace& trace;
        Refresher& refresher;
        ProbePacer& probes;
    };
    explicit MasterProtocol(Deps deps) : d_(deps) {}

    // One received chunk. Never entered again from inside a handler: the connection holds the
    // master's events that come meanwhile until this call has returned.
    void processMessage(const std::string& data);
    // One 'L' record, from its 'L' through the LF of its LF NUL; returns a copy of the server
    // it appended.
    TServ AddServ(const std::string& record);
    // Start-up: what was left unframed of the last connection is gone.
    void reset() {
        pending_.clear();
        longCapped_ = false;
    }
    // The bytes received and not framed yet.
    const std::string& pending() const { return pending_; }

  private:
    friend struct test::MasterProtocolPeer; // the fuzz target keeps Pending's buffer between inputs
    size_t findLfNul();
    void handleMessage(size_t lfAt);
    void versionReceived(const std::string& version);
    void listComplete();
    void finishFraming();
    bool roomForRecord();
    bool recordFits(size_t length);

    Deps d_;
    std::string pending_;
    bool rowsCapped_ = false; // the listing's cap has been traced
    bool longCapped_ = false; // a record too long for the listing has been traced
    size_t head_ = 0;         // start of the next message in Pending while framing
    size_t scanFrom_ = 0;     // no LF NUL starts in Pending between head_ and here
    size_t knownSize_ = 0;    // Pending's size as the framer last left it
};

} // namespace vandrel
