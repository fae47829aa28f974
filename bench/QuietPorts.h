#pragma once
// The session's observer and a trace, answered without doing anything, for benchmarks that
// measure the network code alone. The events after which the window redraws are counted.
#include "net/SessionEvents.h"
#include "platform/ports/Trace.h"

namespace vandrel::bench {

struct QuietPorts : SessionObserver, Trace {
    void serverAdded(const Server&) override { redraw(); }
    void pingMeasured() override { redraw(); }
    void listEnded() override { redraw(); }
    virtual void redraw() { ++draws; }
    void debugLog(const std::string&) override {}

    size_t draws = 0;
};

} // namespace vandrel::bench
