/*
 * Waits on sockets, raw descriptors and timers in one poll call and runs the handlers for whatever
 * became ready or due. Watched sockets turn readiness into events for the sink, while raw entries
 * get the poll bits directly. Each round of runOnce collects the descriptors, waits no longer than
 * the next timer allows, dispatches, then fires timers; runUntil repeats rounds until its
 * condition holds. Watches and timers draw ids from one counter, which lets handlers replace or
 * cancel either during a round.
 */
#include "platform/posix/PollLoop.h"
#include "platform/ports/SocketCalls.h"
#include <vector>

namespace vandrel {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

// Watching an fd again replaces its entry under a new id, so readiness already polled for the old
// one is dropped.
void PollLoop::watch(int fd, SocketMessage message, uint16_t events) {
    entries_.insert_or_assign(fd, Entry{nextId_++, SocketWatch(fd, message, events), 0, {}});
}

void PollLoop::connecting(int fd) {
    auto it = entries_.find(fd);
    if (it != entries_.end() && it->second.socket) it->second.socket->connecting();
}

void PollLoop::unwatch(int fd) {
    entries_.erase(fd);
}

void PollLoop::pause(int fd, bool paused) {
    auto it = entries_.find(fd);
    if (it != entries_.end() && it->second.socket) it->second.socket->setPaused(paused);
}

void PollLoop::watchRaw(int fd, short events, ReadyHandler handler) {
    entries_.insert_or_assign(fd, Entry{nextId_++, std::nullopt, events, std::move(handler)});
}

// Keeps the entry's id, so readiness already polled under the old mask is still delivered this
// round. A mask of 0 takes the fd out of the poll without forgetting its handler.
void PollLoop::setRawEvents(int fd, short events) {
    auto it = entries_.find(fd);
    if (it != entries_.end() && !it->second.socket) it->second.rawEvents = events;
}

PollLoop::TimerId PollLoop::after(uint32_t ms, TimerHandler handler) {
    TimerId id = nextId_++;
    Time due = steady_clock::now() + milliseconds(ms);
    // The id in the key keeps timers with equal due times apart and fires them in order of
    // creation.
    timers_.emplace(std::pair{due, id}, std::move(handler));
    timerDue_.emplace(id, due);
    return id;
}

void PollLoop::cancel(TimerId id) {
    auto it = timerDue_.find(id);
    if (it == timerDue_.end()) return;
    timers_.erase({it->second, id});
    timerDue_.erase(it);
}

short PollLoop::interest(const Entry& e) const {
    if (!e.socket) return e.rawEvents;
    switch (e.socket->wait()) {
    case SocketWatch::Wait::Readable:
        return POLLIN;
    case SocketWatch::Wait::Writable:
        return POLLOUT;
    default:
        return 0;
    }
}

int PollLoop::msUntilNextTimer() const {
    if (timers_.empty()) return -1;
    auto left = timers_.begin()->first.first - steady_clock::now();
    if (left <= left.zero()) return 0;
    // Round up so a timer is never woken for just before it is due.
    return int(std::chrono::ceil<milliseconds>(left).count());
}

int PollLoop::runOnce(int timeoutMs) {
    // Descriptors with nothing to wait for stay out: poll reports hang-up even for no events.
    std::vector<pollfd> fds;
    std::vector<uint64_t> ids;
    for (const auto& [fd, e] : entries_) {
        short events = interest(e);
        if (!events) continue;
        fds.push_back(pollEntry(fd, events));
        ids.push_back(e.id);
    }
    int timeout = msUntilNextTimer();
    // The shorter wait wins, negative meaning no limit: a timer due in 30 ms and a timeoutMs of 50
    // give 30; with no timer, 50.
    if (timeoutMs >= 0 && (timeout < 0 || timeoutMs < timeout)) timeout = timeoutMs;
    if (fds.empty() && timeout < 0) return -1; // nothing could ever wake it

    int ready = pollSockets(fds.data(), fds.size(), timeout);
    int handled = 0;
    // A real poll failure ends the round before timers fire; they stay queued for the next one.
    if (ready < 0 && !wouldBlock(socketError())) return 0;
    for (size_t i = 0; ready > 0 && i < fds.size(); ++i) {
        if (fds[i].revents && dispatch(int(fds[i].fd), ids[i], fds[i].revents)) ++handled;
    }
    return handled + fireTimers();
}

// A handler may close and reopen descriptors: readiness of a watch that has since been
// replaced (same fd number, new id) is dropped.
bool PollLoop::dispatch(int fd, uint64_t id, short revents) {
    auto it = entries_.find(fd);
    if (it == entries_.end() || it->second.id != id) return false;
    if (revents & POLLNVAL) {
        // Closed without unwatch: forget it, or it would be reported without end.
        entries_.erase(it);
        return false;
    }
    Entry& e = it->second;
    if (!e.socket) {
        ReadyHandler handler = e.raw; // the handler may unwatch fd
        handler(revents);
        return true;
    }
    std::optional<SocketEvent> param = e.socket->onReady();
    if (!param || !sink_) return false;
    // The event is a copy and the entry is not touched afterwards, so the sink may unwatch this
    // fd.
    sink_->appMessage(e.socket->message(), *param);
    return true;
}

int PollLoop::fireTimers() {
    Time now = steady_clock::now();
    // Ids are gathered first: a timer that a handler adds waits for the next round, even with a
    // delay of 0.
    std::vector<TimerId> due;
    for (const auto& [key, handler] : timers_) {
        if (key.first > now) break;
        due.push_back(key.second);
    }
    int fired = 0;
    for (TimerId id : due) {
        auto it = timerDue_.find(id);
        if (it == timerDue_.end()) continue; // cancelled by an earlier handler
        // Taken out of both maps before the call, so the handler may cancel its own id harmlessly
        // or add timers.
        auto node = timers_.extract({it->second, id});
        timerDue_.erase(it);
        node.mapped()();
        ++fired;
    }
    return fired;
}

bool PollLoop::runUntil(const std::function<bool()>& done, int timeoutMs) {
    Time end = steady_clock::now() + milliseconds(timeoutMs);
    while (!done()) {
        int left = -1;
        if (timeoutMs >= 0) {
            auto rest = end - steady_clock::now();
            // The condition gets a last look at the deadline, since the final round may have met
            // it.
            if (rest <= rest.zero()) return done();
            left = int(std::chrono::ceil<milliseconds>(rest).count());
        }
        if (runOnce(left) < 0) return done();
    }
    return true;
}

} // namespace vandrel
