#include "net/MessageDelivery.h"

namespace vandrel {

void MessageDelivery::watch(int fd, SocketMessage message, uint16_t events) {
    fds_[message] = fd;
    inner_.watch(fd, message, events);
}

void MessageDelivery::unwatch(int fd) {
    std::erase_if(fds_, [fd](const auto& entry) { return entry.second == fd; });
    inner_.unwatch(fd);
}

void MessageDelivery::pauseReads(SocketMessage message, bool paused) {
    // A socket closed in the meantime has nothing left to hold back.
    if (auto it = fds_.find(message); it != fds_.end()) inner_.pause(it->second, paused);
}

} // namespace vandrel
