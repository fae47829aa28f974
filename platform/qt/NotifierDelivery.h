#pragma once
// Socket events for the program: readiness from QSocketNotifier on the GUI thread.
#include "platform/ports/SocketEvents.h"
#include "platform/posix/SocketWatch.h"
#include <QPointer>
#include <QSocketNotifier>
#include <map>
#include <vector>

namespace vandrel {

class NotifierDelivery : public EventDelivery {
  public:
    NotifierDelivery() = default;
    ~NotifierDelivery() override;
    NotifierDelivery(const NotifierDelivery&) = delete;
    NotifierDelivery& operator=(const NotifierDelivery&) = delete;

    void setSink(EventSink* sink) override { sink_ = sink; }
    void watch(int fd, SocketMessage message, uint16_t events) override;
    void connecting(int fd) override;
    void unwatch(int fd) override;
    void pause(int fd, bool paused) override;

  private:
    struct Entry {
        uint64_t id;
        SocketWatch socket;
        QSocketNotifier* read;
        QSocketNotifier* write;
    };
    void arm(Entry& e);
    void activated(int fd, uint64_t id);
    void retire(Entry& e);

    EventSink* sink_ = nullptr;
    uint64_t nextId_ = 1;
    std::map<int, Entry> entries_;
    // Notifiers of closed sockets, disabled and deleted later: one may be in its own signal.
    std::vector<QPointer<QSocketNotifier>> retired_;
};

} // namespace vandrel
