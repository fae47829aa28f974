/*
 * Drives a SocketWatch per descriptor from two Qt notifiers, one for reading and one for writing.
 * Each change to a socket is followed by arm(), which matches the notifiers to what the socket now
 * waits for. Activations go through onReady() to the sink, and notifiers no longer needed are
 * retired rather than deleted on the spot.
 */
#include "platform/qt/NotifierDelivery.h"
#include <algorithm>

namespace vandrel {

NotifierDelivery::~NotifierDelivery() {
    for (auto& [fd, e] : entries_)
        retire(e);
    // Deferred deletion needs a running event loop, which may be gone by now. Notifiers Qt has
    // already deleted read as null here, and deleting null does nothing.
    for (auto& n : retired_)
        delete n.data();
}

void NotifierDelivery::watch(int fd, SocketMessage message, uint16_t events) {
    unwatch(fd);
    // A fresh id per registration: if fd 7 is watched as id 1, closed and watched again as id 2, a
    // late activation carrying 1 is dropped.
    uint64_t id = nextId_++;
    auto* read = new QSocketNotifier(fd, QSocketNotifier::Read);
    auto* write = new QSocketNotifier(fd, QSocketNotifier::Write);
    QObject::connect(read, &QSocketNotifier::activated, [this, fd, id] { activated(fd, id); });
    QObject::connect(write, &QSocketNotifier::activated, [this, fd, id] { activated(fd, id); });
    auto [it, added] =
        entries_.emplace(fd, Entry{id, SocketWatch(fd, message, events), read, write});
    arm(it->second);
}

void NotifierDelivery::connecting(int fd) {
    auto it = entries_.find(fd);
    if (it == entries_.end()) return;
    it->second.socket.connecting();
    arm(it->second);
}

void NotifierDelivery::unwatch(int fd) {
    auto it = entries_.find(fd);
    if (it == entries_.end()) return;
    retire(it->second);
    entries_.erase(it);
}

void NotifierDelivery::pause(int fd, bool paused) {
    auto it = entries_.find(fd);
    if (it == entries_.end()) return;
    it->second.socket.setPaused(paused);
    arm(it->second);
}

// Only the readiness the socket waits for is enabled: a level-triggered notifier left on for a
// closed or paused socket would fire without end.
void NotifierDelivery::arm(Entry& e) {
    SocketWatch::Wait wait = e.socket.wait();
    e.read->setEnabled(wait == SocketWatch::Wait::Readable);
    e.write->setEnabled(wait == SocketWatch::Wait::Writable);
}

void NotifierDelivery::activated(int fd, uint64_t id) {
    auto it = entries_.find(fd);
    if (it == entries_.end() || it->second.id != id) return; // a closed socket's fd number
    Entry& e = it->second;
    std::optional<SocketEvent> param = e.socket.onReady();
    arm(e);
    // Copied before the call, because the sink may unwatch fd and so destroy e; nothing touches
    // the entry afterwards.
    SocketMessage message = e.socket.message();
    if (param && sink_) sink_->appMessage(message, *param);
}

void NotifierDelivery::retire(Entry& e) {
    for (QSocketNotifier* n : {e.read, e.write}) {
        n->setEnabled(false);
        n->deleteLater();
        retired_.emplace_back(n);
    }
    std::erase_if(retired_, [](const QPointer<QSocketNotifier>& n) { return n.isNull(); });
}

} // namespace vandrel
