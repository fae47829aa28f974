#pragma once
// A socket layer without sockets: tests queue what "arrives" and read what was sent.
#include "net/SocketLayer.h"
#include <cstring>
#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace vandrel::test {

// An IPv4 address as resolveMaster gives it: network byte order, as it lies in memory.
inline uint32_t inMemory(uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
    const uint8_t bytes[4]{a, b, c, d};
    uint32_t address;
    std::memcpy(&address, bytes, 4);
    return address;
}

struct QueuedDatagram {
    std::string address;
    std::string data;
    uint16_t port = 0;
    std::optional<uint32_t> age = std::nullopt; // of a received one, when the system stamped it
};

class FakeSocketLayer : public SocketLayer {
  public:
    // Like the real layer, nothing is sent while it is shut down.
    bool tcpSend(const std::string& bytes) override {
        if (open) tcpSent.push_back(bytes);
        return true;
    }
    bool udpSendTo(const std::string& ip, const std::string& data, uint16_t port) override {
        if (open) udpSent.push_back({ip, data, port});
        return true;
    }
    std::string localAddress() override { return localIp; }

    bool netInit(const LocalPorts& ports) override {
        ++netInits;
        initPort = ports.tcp;
        open = true;
        return failures.empty();
    }
    const std::vector<PortFailure>& portFailures() const override { return failures; }
    void netDone() override {
        if (open) ++netDones;
        open = false;
    }
    std::optional<LookupResult> resolveMaster() override {
        ++lookups;
        if (lookupRuns) return std::nullopt;
        return LookupResult{master};
    }
    std::optional<LookupResult> resolvedMaster() override {
        return std::exchange(resolved, std::nullopt);
    }
    bool tcpConnect(uint16_t port, const std::string& address) override {
        connects.push_back({address, "", port});
        return false;
    }
    // One queued chunk per call; an empty queue is a failed receive.
    bool tcpRecv(std::string& text) override {
        if (tcpIn.empty()) return false;
        text = tcpIn.front();
        tcpIn.pop_front();
        return true;
    }
    bool udpRecvFrom(std::string& address, std::string& data, uint16_t& port,
                     std::optional<uint32_t>& age) override {
        if (udpIn.empty()) return false;
        QueuedDatagram d = udpIn.front();
        udpIn.pop_front();
        if (d.data.empty()) return false;
        address = d.address;
        data = d.data;
        port = d.port;
        age = d.age;
        return true;
    }
    void debugInit() override { ++debugInits; }
    void debugDone() override {}
    void debugSendAll(const std::vector<std::string>& texts) override {
        for (const std::string& text : texts)
            debugSend(text);
    }
    void debugSend(const std::string& text) override {
        if (open) debugSent.push_back(text);
    }
    void debugRecv(std::string& data, std::string& address, uint16_t& port) override {
        data.clear();
        if (debugIn.empty()) return;
        QueuedDatagram d = debugIn.front();
        debugIn.pop_front();
        data = d.data;
        address = d.address;
        port = d.port;
    }
    const std::string& errorText() const override { return lastError; }

    bool open = true;
    std::vector<PortFailure> failures; // what netInit reports
    std::optional<uint32_t> master = inMemory(127, 0, 0, 1);
    // The name is looked up in the background: nothing at once, `resolved` at WM_RESOLVED.
    bool lookupRuns = false;
    std::optional<LookupResult> resolved;
    int lookups = 0;
    std::string localIp = "127.0.0.1";
    std::string lastError;
    std::deque<std::string> tcpIn;
    std::deque<QueuedDatagram> udpIn, debugIn;
    std::vector<std::string> tcpSent, debugSent;
    std::vector<QueuedDatagram> udpSent, connects;
    int netInits = 0, netDones = 0, debugInits = 0;
    uint16_t initPort = 0;
};

} // namespace vandrel::test
