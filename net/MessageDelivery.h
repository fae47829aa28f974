#pragma once
#include "platform/ports/SocketEvents.h"
#include <cstdint>
#include <map>

namespace vandrel {

// Passes everything on to the real delivery and remembers which descriptor each message
// number stands for, so that reads can be held back by message.
class MessageDelivery : public EventDelivery, public ReadPause {
  public:
    explicit MessageDelivery(EventDelivery& inner) : inner_(inner) {}

    void setSink(EventSink* sink) override { inner_.setSink(sink); }
    void watch(int fd, SocketMessage message, uint16_t events) override;
    void connecting(int fd) override { inner_.connecting(fd); }
    void unwatch(int fd) override;
    void pause(int fd, bool paused) override { inner_.pause(fd, paused); }
    void pauseReads(SocketMessage message, bool paused) override;

  private:
    EventDelivery& inner_;
    std::map<SocketMessage, int> fds_;
};

} // namespace vandrel
