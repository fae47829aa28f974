#pragma once
#include <cstdint>

namespace vandrel {

// Socket events as (message, event | error << 16), as the original platform posted them.
constexpr uint32_t WM_TCPSOCK = 1690;
constexpr uint32_t WM_UDPSOCK = 1691;
constexpr uint32_t WM_DEBUGSOCK = 1693;
constexpr uint16_t FD_READ = 1;
constexpr uint16_t FD_CONNECT = 16;
constexpr uint16_t FD_CLOSE = 32;

constexpr uint32_t makeEventParam(uint16_t event, uint16_t error) {
    return uint32_t(event) | (uint32_t(error) << 16);
}
constexpr uint16_t eventCode(uint32_t param) {
    return uint16_t(param & 0xFFFF);
}
constexpr uint16_t errorCode(uint32_t param) {
    return uint16_t(param >> 16);
}

// Receives every socket event on the GUI thread.
class EventSink {
  public:
    virtual ~EventSink() = default;
    virtual void AppMessage(uint32_t message, uint32_t param) = 0;
};

// Watches non-blocking sockets and turns their readiness into events for the sink:
// one FD_CONNECT per attempt (0 or the error), FD_READ while data waits (one per datagram),
// one FD_CLOSE when the peer closes or the link breaks.
class EventDelivery {
  public:
    virtual ~EventDelivery() = default;
    virtual void setSink(EventSink* sink) = 0;
    // Register fd for the given events (FD_* bits) as `message`.
    virtual void watch(int fd, uint32_t message, uint16_t events) = 0;
    // A connection attempt on fd runs in the background: report FD_CONNECT when it ends.
    virtual void connecting(int fd) = 0;
    virtual void unwatch(int fd) = 0;
    // Hold back / resume FD_READ of a socket (while a queued event waits for its turn).
    virtual void pause(int fd, bool paused) = 0;
};

// Holds back FD_READ of the socket that reports as `message`, for callers that know the
// message number but not the descriptor (the connection control queueing a master read).
class ReadPause {
  public:
    virtual ~ReadPause() = default;
    virtual void pauseReads(uint32_t message, bool paused) = 0;
};

} // namespace vandrel
