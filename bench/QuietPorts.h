#pragma once
// Every port of the network side, answered without doing anything, for benchmarks that
// measure the network code alone. The events after which the window redraws are counted.
#include "net/Ports.h"
#include "net/SessionEvents.h"
#include "platform/ports/Clock.h"
#include "platform/ports/MessageBox.h"
#include "platform/ports/Trace.h"

namespace vandrel::bench {

struct QuietPorts : SessionObserver, Trace, SocketPort, Refresher, Clock, MessageBoxPort {
    void serverAdded(const TServ&) override { redraw(); }
    void pingMeasured(const TServ&) override { redraw(); }
    void listEnded() override { redraw(); }
    virtual void redraw() { ++draws; }
    void DebugLog(const std::string&) override {}
    bool TcpSend(const std::string&) override { return true; }
    bool UdpSendTo(const std::string&, const std::string&, uint16_t) override { return true; }
    std::string GetLocalIp() override { return "127.0.0.1"; }
    void CheckServers() override {}
    bool refreshClicked() override { return false; }
    bool retryNow() override { return false; }
    uint32_t now() override { return 1000; }
    void showMessage(const std::string&) override {}

    size_t draws = 0;
};

} // namespace vandrel::bench
