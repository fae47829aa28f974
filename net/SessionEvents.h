#pragma once
// What the network session tells its front end, in the network's words, at the moments the
// listing defines. Every event has a default that ignores it.
#include "core/Serv.h"
#include <cstdint>
#include <string>

namespace vandrel {

class SessionObserver {
  public:
    virtual ~SessionObserver() = default;
    // A server record was appended to the list; a copy, as handlers may change the list.
    virtual void serverAdded(const Server&) {}
    // A server answered its probe: the ping of its address's records is set in the list, which
    // the front end reads from there.
    virtual void pingMeasured() {}
    // The master's end-of-list message.
    virtual void listEnded() {}
    // The master's version reply (its three characters as sent): connected, the local
    // address known, the first listing about to be asked for.
    virtual void versionReceived(const std::string&) {}
    // An attempt to reach the master failed, with its Windows Sockets code (11001: the
    // name was not found).
    virtual void connectFailed(uint16_t) {}
    // The master closed the connection: the list has been emptied.
    virtual void disconnected() {}
    // Start-up could not take one of the program's local ports (another program holds it).
    virtual void localPortUnusable(const std::string& protocol, uint16_t port,
                                   const std::string& reason) {
        (void)protocol, (void)port, (void)reason;
    }
    // The attempt connected at once, without waiting for its event: the reconnect timer is not
    // needed any more.
    virtual void reconnectNotNeeded() {}
    // A gate of the refresh opened or closed (LinkState::refreshAllowed may have changed).
    virtual void refreshGatesChanged() {}
    // The reconnect timer, or the user's refresh, found the connection lost or refused:
    // everything starts again; the count of the reconnect timer's ticks so far.
    virtual void reconnectDue(uint8_t) {}
    // The debug monitor answered this start-up's greeting: the traces go to it from the end of
    // this event on. Once per start-up, however often the monitor answers.
    virtual void monitorActivated() {}
};

} // namespace vandrel
