#pragma once
#include <cstdint>

namespace vandrel {

// Which socket an event is of, by the message numbers the original platform posted.
enum SocketMessage : uint32_t {
    WM_TCPSOCK = 1690,   // the master connection
    WM_UDPSOCK = 1691,   // the ping probes' replies
    WM_DEBUGSOCK = 1693, // the debug monitor
    WM_RESOLVED = 1694,  // the end of a lookup of the master's name (as a kFdRead)
};

// What happened; also the bits of the events a socket is watched for. The values of Windows
// Sockets' FD_READ, FD_CONNECT and FD_CLOSE, under names of their own: those are winsock2.h's
// macros.
enum SocketEventCode : uint16_t { kFdRead = 1, kFdConnect = 16, kFdClose = 32 };

struct SocketEvent {
    SocketEventCode code;
    uint16_t error = 0; // the Windows Sockets number, 0 for none
    bool operator==(const SocketEvent&) const = default;
};

// Receives every socket event on the GUI thread.
class EventSink {
  public:
    virtual ~EventSink() = default;
    virtual void appMessage(SocketMessage message, SocketEvent event) = 0;
};

// Watches non-blocking sockets and turns their readiness into events for the sink:
// one kFdConnect per attempt (0 or the error), kFdRead while data waits (one per datagram),
// one kFdClose when the peer closes or the link breaks.
class EventDelivery {
  public:
    virtual ~EventDelivery() = default;
    virtual void setSink(EventSink* sink) = 0;
    // Register fd for the given events (FD_* bits) as `message`.
    virtual void watch(int fd, SocketMessage message, uint16_t events) = 0;
    // A connection attempt on fd runs in the background: report kFdConnect when it ends.
    virtual void connecting(int fd) = 0;
    virtual void unwatch(int fd) = 0;
    // Hold back / resume kFdRead of a socket (while a queued event waits for its turn).
    virtual void pause(int fd, bool paused) = 0;
};

// Holds back kFdRead of the socket that reports as `message`, for callers that know the
// message number but not the descriptor (the connection control queueing a master read).
class ReadPause {
  public:
    virtual ~ReadPause() = default;
    virtual void pauseReads(SocketMessage message, bool paused) = 0;
};

} // namespace vandrel
