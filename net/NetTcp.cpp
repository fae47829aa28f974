#include "net/NetTcp.h"
#include "platform/ports/SocketCalls.h"
#include "platform/ports/SystemError.h"
#include <algorithm>

namespace vandrel {

namespace {

const char* const kSocketFailed = "Socket initialization failed";
const char* const kBindFailed = "Binding socket failed";
const char* const kConnectFailed = "Couldn't connect to ROREdedir";
const char* const kRecvFailed = "Couldn't recieve data.";
constexpr int kUdpReceiveRoom = 2 << 20;

std::optional<sockaddr_in> ipv4(const std::string& dotted, uint16_t port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    if (inet_pton(AF_INET, dotted.c_str(), &a.sin_addr) != 1) return std::nullopt;
    return a;
}

std::string dotted(const in_addr& addr) {
    char text[INET_ADDRSTRLEN] = "0.0.0.0";
    inet_ntop(AF_INET, &addr, text, sizeof text);
    return text;
}

sockaddr* sa(sockaddr_in& a) {
    return reinterpret_cast<sockaddr*>(&a);
}

// Every send is limited to the 64 KiB of its buffer.
size_t capped(const std::string& bytes) {
    return std::min(bytes.size(), NetTcp::kBufSize);
}

} // namespace

NetTcp::NetTcp(EventDelivery& delivery, NetConfig config)
    : delivery_(delivery), config_(std::move(config)), lookup_(delivery, config_.lookUp) {}

NetTcp::~NetTcp() {
    netDone();
}

int NetTcp::openBound(int type, uint16_t port, bool reuseAddress) {
    int fd = openSocket(type);
    if (fd < 0) {
        lastError_ = kSocketFailed;
        return -1;
    }
    if (reuseAddress) setIntOption(fd, SOL_SOCKET, SO_REUSEADDR, 1);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    local.sin_port = htons(port);
    if (bind(fd, sa(local), sizeof local) != 0) {
        portFailures_.push_back(
            {type == SOCK_STREAM ? "TCP" : "UDP", port, systemErrorText(socketError())});
        lastError_ = kBindFailed;
        vandrel::closeSocket(fd);
        return -1;
    }
    return fd;
}

void NetTcp::closeSocket(int& fd) {
    if (fd < 0) return;
    delivery_.unwatch(fd);
    vandrel::closeSocket(fd);
    fd = -1;
}

bool NetTcp::netInit(const LocalPorts& ports) {
    // A rerun of start-up after a failed attempt finds the old sockets still bound.
    netDone();
    open_ = true;
    portFailures_.clear();
    // SO_REUSEADDR lets a restart bind the TCP port while the old connection sits in
    // TIME_WAIT; the UDP port has none, so a second copy of the program still fails to bind.
    tcp_ = openBound(SOCK_STREAM, ports.tcp, true);
    tcpAttempted_ = false;
    if (tcp_ >= 0) {
        delivery_.watch(tcp_, WM_TCPSOCK, kFdRead | kFdConnect | kFdClose);
        tcpBuf_ = std::make_unique<char[]>(kBufSize);
    }
    udp_ = openBound(SOCK_DGRAM, ports.udp, false);
    if (udp_ < 0) return false;
    // The answers to a long listing's probes come in a burst; the default receive buffer
    // holds a few hundred and drops the rest. The system caps this at its rmem_max.
    setIntOption(udp_, SOL_SOCKET, SO_RCVBUF, kUdpReceiveRoom);
    // The answers' arrival times, kept by the system while the GUI thread is busy.
    enableReceiveStamps(udp_);
    stampAge_.restart(ClockReading::now());
    delivery_.watch(udp_, WM_UDPSOCK, kFdRead);
    udpBuf_ = std::make_unique<char[]>(kBufSize);
    return true;
}

// Like WSACleanup on Windows, this also ends the debug socket.
void NetTcp::netDone() {
    lookup_.abandon(); // its answer was for these sockets
    if (!open_) return;
    open_ = false;
    tcpBuf_.reset();
    udpBuf_.reset();
    closeSocket(tcp_);
    closeSocket(udp_);
    closeSocket(debug_);
}

std::optional<LookupResult> NetTcp::resolveMaster() {
    if (auto address = numericIpv4(config_.masterHost)) return LookupResult{address};
    if (!lookup_.start(config_.masterHost)) return LookupResult{};
    return std::nullopt;
}

std::optional<LookupResult> NetTcp::resolvedMaster() {
    return lookup_.take();
}

// One attempt per socket, as with Windows Sockets: a second connect on Linux would
// return success for the first attempt's connection and report it twice.
bool NetTcp::tcpConnect(uint16_t port, const std::string& address) {
    auto dest = ipv4(address, port);
    if (tcp_ >= 0 && dest && !tcpAttempted_) {
        tcpAttempted_ = true;
        if (connect(tcp_, sa(*dest), sizeof *dest) == 0) {
            delivery_.connecting(tcp_); // kFdConnect reports this attempt too
            return true;
        }
        if (connectGoesOn(socketError())) delivery_.connecting(tcp_);
    }
    lastError_ = kConnectFailed;
    return false;
}

bool NetTcp::tcpSend(const std::string& bytes) {
    if (tcp_ >= 0 && tcpBuf_) send(tcp_, bytes.data(), capped(bytes), kNoSignal);
    return true;
}

bool NetTcp::tcpRecv(std::string& text) {
    if (tcp_ < 0 || !tcpBuf_) return false;
    ssize_t n = recv(tcp_, tcpBuf_.get(), kBufSize, 0);
    if (n < 0) {
        lastError_ = kRecvFailed;
        return false;
    }
    text.assign(tcpBuf_.get(), size_t(n));
    return true;
}

bool NetTcp::udpSendTo(const std::string& ip, const std::string& data, uint16_t port) {
    auto dest = ipv4(ip, port);
    if (udp_ >= 0 && udpBuf_ && dest)
        sendto(udp_, data.data(), capped(data), 0, sa(*dest), sizeof *dest);
    return true;
}

bool NetTcp::udpRecvFrom(std::string& address, std::string& data, uint16_t& port,
                         std::optional<uint32_t>& age) {
    if (udp_ < 0 || !udpBuf_) return false;
    sockaddr_in from{};
    std::optional<int64_t> stamp;
    const long n = receiveStamped(udp_, udpBuf_.get(), kBufSize, from, stamp);
    if (n <= 0) return false;
    data.assign(udpBuf_.get(), size_t(n));
    address = dotted(from.sin_addr);
    port = ntohs(from.sin_port);
    age = std::nullopt;
    if (stamp) age = stampAge_.age(*stamp, ClockReading::now());
    return true;
}

std::string NetTcp::localAddress() {
    sockaddr_in local{};
    socklen_t len = sizeof local;
    if (tcp_ >= 0) getsockname(tcp_, sa(local), &len);
    return dotted(local.sin_addr);
}

void NetTcp::debugInit() {
    closeSocket(debug_);
    // The debug channel starts no socket library of its own: it needs an open layer.
    if (!open_) {
        lastError_ = kSocketFailed;
        return;
    }
    debug_ = openBound(SOCK_DGRAM, 0, false);
    if (debug_ >= 0) delivery_.watch(debug_, WM_DEBUGSOCK, kFdRead);
}

void NetTcp::debugDone() {
    closeSocket(debug_);
}

void NetTcp::debugSend(const std::string& text) {
    auto dest = ipv4(config_.monitorHost, config_.monitorPort);
    if (debug_ >= 0 && udpBuf_ && dest)
        sendto(debug_, text.data(), capped(text), 0, sa(*dest), sizeof *dest);
}

void NetTcp::debugSendAll(const std::vector<std::string>& texts) {
    auto dest = ipv4(config_.monitorHost, config_.monitorPort);
    if (debug_ < 0 || !udpBuf_ || !dest) return;
    // A datagram the system refused (its buffer full) is dropped, as a single send drops it.
    sendDatagrams(debug_, *dest, texts, kBufSize);
}

void NetTcp::debugRecv(std::string& data, std::string& address, uint16_t& port) {
    data.clear();
    if (debug_ < 0) return;
    if (!udpBuf_) {
        // Without the buffer nothing is read, but the datagram is dropped so that its
        // readiness does not come back for ever.
        recv(debug_, nullptr, 0, 0);
        return;
    }
    sockaddr_in from{};
    socklen_t len = sizeof from;
    ssize_t n = recvfrom(debug_, udpBuf_.get(), kBufSize, 0, sa(from), &len);
    if (n <= 0) return;
    data.assign(udpBuf_.get(), size_t(n));
    address = dotted(from.sin_addr);
    port = ntohs(from.sin_port);
}

} // namespace vandrel
