#pragma once
// Turns readiness of a non-blocking socket into the events WSAAsyncSelect posts on Windows.
// Shared by the poll loop and the Qt notifier delivery, so both report the same events.
#include "platform/ports/SocketEvents.h"
#include <cstdint>
#include <optional>

namespace vandrel {

class SocketWatch {
  public:
    enum class Wait { Nothing, Readable, Writable };

    // Makes fd non-blocking, as registering for events does on Windows.
    SocketWatch(int fd, SocketMessage message, uint16_t events);

    // A connection attempt was started: wait for its end.
    void connecting();
    void setPaused(bool paused) { paused_ = paused; }

    // What readiness to wait for now. Nothing for a stream that is idle, closed or paused: an
    // unconnected or finished TCP socket reports hang-up for ever.
    Wait wait() const;
    // Readiness was seen: the event to deliver, if any.
    std::optional<SocketEvent> onReady();

    int fd() const { return fd_; }
    SocketMessage message() const { return message_; }

  private:
    enum class Phase { Idle, Connecting, Open, Closed };
    std::optional<SocketEvent> report(SocketEventCode event, uint16_t error) const;
    std::optional<SocketEvent> connectEnded();
    std::optional<SocketEvent> dataOrClose();

    int fd_;
    SocketMessage message_;
    uint16_t events_;
    bool stream_ = false;
    bool paused_ = false;
    Phase phase_ = Phase::Idle;
};

} // namespace vandrel
