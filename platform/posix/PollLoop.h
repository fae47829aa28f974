#pragma once
// A small poll() loop for headless tests and the lab tools: socket events for the program's
// sockets, plain readiness callbacks for other descriptors, and one-shot timers.
#include "platform/ports/SocketEvents.h"
#include "platform/posix/SocketWatch.h"
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>

namespace vandrel {

class PollLoop : public EventDelivery {
  public:
    using ReadyHandler = std::function<void(short revents)>;
    using TimerHandler = std::function<void()>;
    using TimerId = uint64_t;

    void setSink(EventSink* sink) override { sink_ = sink; }
    void watch(int fd, SocketMessage message, uint16_t events) override;
    void connecting(int fd) override;
    // Forgets fd, whichever way it was watched.
    void unwatch(int fd) override;
    void pause(int fd, bool paused) override;

    // Calls handler with poll's revents whenever fd is ready for `events` (POLLIN, POLLOUT).
    void watchRaw(int fd, short events, ReadyHandler handler);
    void setRawEvents(int fd, short events);

    TimerId after(uint32_t ms, TimerHandler handler);
    void cancel(TimerId id);

    // Waits up to timeoutMs (negative: no limit) for readiness or the next timer and handles
    // what is due. Returns how many handlers ran, or -1 at once when there is nothing to wait
    // for and no limit. Handlers may call back into the loop, also into runOnce.
    int runOnce(int timeoutMs);
    // Runs until done() holds or timeoutMs has passed (negative: no limit); returns done().
    bool runUntil(const std::function<bool()>& done, int timeoutMs);

  private:
    using Time = std::chrono::steady_clock::time_point;
    struct Entry {
        uint64_t id;
        std::optional<SocketWatch> socket;
        short rawEvents = 0;
        ReadyHandler raw;
    };
    short interest(const Entry& e) const;
    bool dispatch(int fd, uint64_t id, short revents);
    int fireTimers();
    int msUntilNextTimer() const;

    EventSink* sink_ = nullptr;
    uint64_t nextId_ = 1;
    std::map<int, Entry> entries_;
    std::map<std::pair<Time, TimerId>, TimerHandler> timers_;
    std::map<TimerId, Time> timerDue_;
};

} // namespace vandrel
