#pragma once
// The socket unit over non-blocking POSIX sockets: master TCP socket, ping UDP socket and the
// debug socket, their two 64 KiB buffers and errorText.
#include "net/MasterLookup.h"
#include "net/SocketLayer.h"
#include "net/StampAge.h"
#include "platform/ports/SocketEvents.h"
#include "platform/ports/SocketLibrary.h"
#include <memory>
#include <string>

namespace vandrel {

// The DNS name of the master server "ROR Ededir", the game community's master; `--master`
// points the program at another one (the lab, a test, a private master).
inline constexpr const char* kMasterHost = "master.needforkill.ru";

struct NetConfig {
    std::string masterHost = kMasterHost;
    std::string monitorHost = "127.0.0.1";
    uint16_t monitorPort = kMonitorPort;
    NameLookup lookUp = lookUpIpv4;
};

class NetTcp : public SocketLayer {
  public:
    static constexpr size_t kBufSize = 65536;

    explicit NetTcp(EventDelivery& delivery, NetConfig config = {});
    ~NetTcp() override;
    NetTcp(const NetTcp&) = delete;
    NetTcp& operator=(const NetTcp&) = delete;

    bool netInit(const LocalPorts& ports) override;
    const std::vector<PortFailure>& portFailures() const override { return portFailures_; }
    void netDone() override;
    std::optional<LookupResult> resolveMaster() override;
    std::optional<LookupResult> resolvedMaster() override;
    bool tcpConnect(uint16_t port, const std::string& address) override;
    bool tcpSend(const std::string& bytes) override;
    bool tcpRecv(std::string& text) override;
    bool udpSendTo(const std::string& ip, const std::string& data, uint16_t port) override;
    bool udpRecvFrom(std::string& address, std::string& data, uint16_t& port,
                     std::optional<uint32_t>& age) override;
    std::string localAddress() override;
    void debugInit() override;
    void debugDone() override;
    void debugSend(const std::string& text) override;
    void debugSendAll(const std::vector<std::string>& texts) override;
    void debugRecv(std::string& data, std::string& address, uint16_t& port) override;
    const std::string& errorText() const override { return lastError_; }

    // The descriptors (-1 when closed), e.g. to pause a socket's events.
    int tcpSocket() const { return tcp_; }
    int udpSocket() const { return udp_; }
    int debugSocket() const { return debug_; }

  private:
    int openBound(int type, uint16_t port, bool reuseAddress);
    void closeSocket(int& fd);

    SocketLibrary library_; // before the first socket, after the last
    EventDelivery& delivery_;
    NetConfig config_;
    MasterLookup lookup_;
    bool open_ = false;
    int tcp_ = -1;
    bool tcpAttempted_ = false;
    int udp_ = -1;
    StampAge stampAge_;
    int debug_ = -1;
    std::unique_ptr<char[]> tcpBuf_;
    std::unique_ptr<char[]> udpBuf_;
    std::string lastError_;
    std::vector<PortFailure> portFailures_;
};

} // namespace vandrel
