#pragma once
// Every port of the network side, answered without doing anything, for benchmarks that
// measure the network code alone.
#include "cli/HeadlessPorts.h"
#include "net/Ports.h"
#include "platform/ports/Clock.h"

namespace vandrel::bench {

struct QuietPorts : HeadlessPorts, Trace, SocketPort, Refresher, Clock {
    void DebugLog(const std::string&) override {}
    void DrawServs() override { ++draws; }
    bool TcpSend(const std::string&) override { return true; }
    bool UdpSendTo(const std::string&, const std::string&, uint16_t) override { return true; }
    std::string GetLocalIp() override { return "127.0.0.1"; }
    void CheckServers() override {}
    uint32_t now() override { return 1000; }

    size_t draws = 0;
};

} // namespace vandrel::bench
