#pragma once
#include "core/ServerList.h"
#include "platform/ports/Trace.h"
#include <cstddef>
#include <string>

namespace vandrel {

namespace test {
struct MasterProtocolPeer;
}

// What the framer finds in the master's stream, in order.
class MasterReports {
  public:
    virtual ~MasterReports() = default;
    // A record of the listing that the list has room for; not appended yet.
    virtual void serverListed(Server serv) = 0;
    // The version reply: its three characters as sent.
    virtual void versionReceived(const std::string& version) = 0;
    // The end-of-list message.
    virtual void listEnded() = 0;
};

// The server of one 'L' record, from its 'L' through the LF of its LF NUL.
Server serverFromRecord(const std::string& record);

// Frames the master's byte stream into messages and reports each.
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
        const ServerList& list; // where the records go: its size is capped
        Trace& trace;
        MasterReports& reports;
    };
    explicit MasterProtocol(Deps deps) : d_(deps) {}

    // One received chunk. Never entered again from inside a handler: the connection holds the
    // master's events that come meanwhile until this call has returned.
    void processMessage(const std::string& data);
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
