// Time of a full listing with all pings through the lab on loopback: from the list request to
// the last probe answer, for 256 and 2,000 servers. Prints figures; needs bin/vandrel-master.
#include "net/NetTcp.h"
#include "platform/posix/PollLoop.h"
#include "tests/support/LabProcess.h"
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <netinet/in.h>
#include <sys/socket.h>
#include <vector>

using namespace vandrel;
using Clock = std::chrono::steady_clock;

namespace {

// Frames the master's stream and probes every listed server, as the program does.
class Client : public EventSink {
  public:
    Client(NetTcp& net, uint16_t probePort) : net_(net), probePort_(probePort) {}

    void AppMessage(uint32_t message, uint32_t param) override {
        if (eventCode(param) == FD_CONNECT) connected = errorCode(param) == 0;
        if (eventCode(param) != FD_READ) return;
        if (message == WM_UDPSOCK) {
            std::string address, data;
            uint16_t port;
            if (net_.UdpRecvFrom(address, data, port) && ++answers == expected)
                lastAnswer = Clock::now();
            return;
        }
        std::string chunk;
        net_.TcpRecv(chunk);
        pending_ += chunk;
        for (size_t end; (end = pending_.find(std::string("\n\0", 2))) != std::string::npos;) {
            if (pending_[0] == 'L') {
                net_.UdpSendTo(pending_.substr(1, pending_.find('\r') - 1), kProbe, probePort_);
                ++records;
            }
            pending_.erase(0, end + 2);
        }
    }

    bool connected = false;
    size_t expected = 0, records = 0, answers = 0;
    Clock::time_point lastAnswer;

  private:
    NetTcp& net_;
    uint16_t probePort_;
    std::string pending_;
};

uint16_t openOnFreePorts(NetTcp& net) {
    for (int attempt = 0; attempt < 50; ++attempt) {
        int probe = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        socklen_t len = sizeof a;
        bind(probe, reinterpret_cast<sockaddr*>(&a), sizeof a);
        getsockname(probe, reinterpret_cast<sockaddr*>(&a), &len);
        close(probe);
        uint16_t base = ntohs(a.sin_port);
        if (base < 65535 && net.NetInit(base) && net.tcpSocket() >= 0) return base;
    }
    return 0;
}

void run(const std::string& masterBin, size_t servers, int rounds) {
    PollLoop loop;
    test::LabProcess master(
        loop, masterBin,
        {"--count", std::to_string(servers), "--listen", "127.0.0.1:0", "--probe-port", "0"});
    const uint16_t port = master.port("listening 127.0.0.1:");
    const uint16_t probePort = master.port("probe-port ");
    if (port == 0 || probePort == 0) {
        std::fprintf(stderr, "master did not start: %s\n", master.errors().c_str());
        return;
    }
    NetTcp net{loop};
    Client client{net, probePort};
    loop.setSink(&client);
    openOnFreePorts(net);
    net.TcpConnect(port, "127.0.0.1");
    if (!loop.runUntil([&] { return client.connected; }, 10000)) {
        std::fprintf(stderr, "no connection to the master\n");
        return;
    }

    int room = 0;
    socklen_t len = sizeof room;
    getsockopt(net.udpSocket(), SOL_SOCKET, SO_RCVBUF, &room, &len);

    std::vector<double> ms;
    size_t worst = servers;
    for (int round = 0; round < rounds; ++round) {
        client.expected = servers;
        client.records = client.answers = 0;
        auto start = Clock::now();
        net.TcpSend("?G\r\n");
        loop.runUntil([&] { return client.answers == servers; }, 10000);
        worst = std::min(worst, client.answers);
        if (client.answers == servers)
            ms.push_back(
                std::chrono::duration<double, std::milli>(client.lastAnswer - start).count());
        loop.runUntil([] { return false; }, 20); // let late answers go before the next round
    }
    std::sort(ms.begin(), ms.end());
    if (ms.empty()) {
        std::printf(
            "%5zu servers: no complete round (fewest answers %zu, UDP receive buffer %d KiB)\n",
            servers, worst, room / 1024);
        return;
    }
    std::printf("%5zu servers: listing + all pings  min %.1f ms  median %.1f ms  max %.1f ms"
                "  (%zu of %d rounds complete, fewest answers %zu, UDP receive buffer %d KiB)\n",
                servers, ms.front(), ms[ms.size() / 2], ms.back(), ms.size(), rounds, worst,
                room / 1024);
}

} // namespace

int main(int, char** argv) {
    auto dir = std::filesystem::canonical("/proc/self/exe").parent_path();
    std::string masterBin = (dir / "vandrel-master").string();
    if (!std::filesystem::exists(masterBin)) {
        std::fprintf(stderr, "%s: build vandrel-master first\n", argv[0]);
        return 1;
    }
    run(masterBin, 256, 10);
    run(masterBin, 2000, 10);
}
