/*
 * Runs NetTcp over real loopback sockets, with PollLoop delivering events to a Recorder that keeps
 * the events and the data they bring. A test opens a layer on free ports, causes traffic or a
 * clash, and runs the loop until the expected event is recorded. The cases follow a layer's life:
 * resolving the master's name, binding, connecting, receiving, the debug channel, and shutting
 * down and opening again.
 */
#include "platform/ports/SystemError.h"
#include "platform/posix/PollLoop.h"
#include "platform/posix/SocketWatch.h"
#include "tests/support/NetTestKit.h"
#include "tests/support/SlowNames.h"
#include <cerrno>
#include <chrono>
#include <thread>

namespace vandrel::test {
namespace {

#ifdef _WIN32
constexpr int kAddressInUse = WSAEADDRINUSE;
#else
constexpr int kAddressInUse = EADDRINUSE;
#endif

class NetTcpTest : public ::testing::Test {
  protected:
    void SetUp() override { loop.setSink(&rec); }
    // The limit only bounds a failing run; a passing one returns as soon as the condition holds.
    bool await(const std::function<bool()>& done) { return loop.runUntil(done, 20000); }

    // The order of the members matters: the layer's configuration needs the monitor's port, the
    // layer needs the loop, and the recorder needs the layer.
    UdpPeer monitor;
    PollLoop loop;
    NetTcp net{loop, NetConfig{"127.0.0.1", "127.0.0.1", monitor.port}};
    Recorder rec{net};
};

#ifndef _WIN32 // Windows Sockets give their own numbers
TEST(WsaError, UsesTheWindowsSocketsNumbers) {
    // Zero stays zero, so success never turns into an error number.
    const std::pair<int, uint16_t> cases[] = {
        {0, 0},
        {ECONNREFUSED, 10061},
        {ETIMEDOUT, 10060},
        {EHOSTUNREACH, 10065},
        {ENETUNREACH, 10051},
        {ECONNRESET, 10000 + ECONNRESET},
    };
    for (auto [err, wsa] : cases)
        EXPECT_EQ(wsaError(err), wsa) << err;
}
#endif

TEST_F(NetTcpTest, ANumericMasterHostNeedsNoLookupAndANameIsAnsweredAsAnEvent) {
    // A numeric host is answered by the return value itself. For a name the call returns nothing,
    // and the result is fetched after WM_RESOLVED.
    EXPECT_EQ(NetTcp(loop, NetConfig{"127.0.0.1"}).resolveMaster(),
              LookupResult{htonl(INADDR_LOOPBACK)});
    const std::pair<const char*, std::optional<uint32_t>> names[] = {
        {"localhost", htonl(INADDR_LOOPBACK)},
        {"", std::nullopt},
    };
    int ends = 0;
    for (auto [host, address] : names) {
        NetTcp layer{loop, NetConfig{host}};
        EXPECT_EQ(layer.resolveMaster(), std::nullopt) << host;
        // The recorder is shared by both rounds and its count keeps growing, so each round waits
        // for one event more than the last.
        ASSERT_TRUE(await([&] { return rec.count(WM_RESOLVED, kFdRead) == ends + 1; })) << host;
        ++ends;
        // The empty host gives an answer without an address, which differs from having no answer
        // at all.
        EXPECT_EQ(layer.resolvedMaster(), LookupResult{address}) << host;
    }
}

TEST_F(NetTcpTest, ShutDownDropsTheAnswerOfTheLookupThatRuns) {
    SlowNames names;
    NetTcp layer{loop, NetConfig{"master.lab", "127.0.0.1", monitor.port, names.lookUp()}};
    EXPECT_EQ(layer.resolveMaster(), std::nullopt);
    layer.netDone();
    names.answer("master.lab", htonl(INADDR_LOOPBACK));
    // The event still comes after the shut-down. Waiting for it makes sure that the late answer
    // has arrived before the result is checked.
    ASSERT_TRUE(await([&] { return rec.count(WM_RESOLVED, kFdRead) == 1; }));
    EXPECT_EQ(layer.resolvedMaster(), std::nullopt);
}

TEST_F(NetTcpTest, SecondCopyCannotBindItsPorts) {
    uint16_t base = openOnFreePorts(net);
    NetTcp second{loop};
    EXPECT_FALSE(second.netInit(LocalPorts::from(base)));
    EXPECT_EQ(second.errorText(), "Binding socket failed");
    EXPECT_LT(second.udpSocket(), 0);
    // With SO_REUSEADDR the TCP port binds beside the first copy; the UDP one does not.
    ASSERT_FALSE(second.portFailures().empty());
    // Only the last failure is compared, because a TCP failure may or may not stand before it. The
    // UDP port is the TCP port plus one.
    EXPECT_EQ(second.portFailures().back(),
              (PortFailure{"UDP", uint16_t(base + 1), systemErrorText(kAddressInUse)}));
    net.netDone();
    // The same layer opens once the ports are free, and the failures of its first attempt are
    // cleared.
    EXPECT_TRUE(second.netInit(LocalPorts::from(base)));
    EXPECT_TRUE(second.portFailures().empty());
}

// Ports the system chooses never clash: a second layer opens beside the window's pair, and a
// UDP port chosen apart from the TCP one is not the next one by rule.
TEST_F(NetTcpTest, SystemChosenPortsOpenBesideTakenOnes) {
    uint16_t base = openOnFreePorts(net);
    NetTcp beside{loop};
    // Port 0 leaves the choice to the system, separately for each of the two sockets.
    ASSERT_TRUE(beside.netInit(LocalPorts{0, 0}));
    // Asks the system for the port really bound; 0 would mean that the socket has none.
    const auto local = [](int fd) {
        sockaddr_in a{};
        socklen_t len = sizeof a;
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        return ntohs(a.sin_port);
    };
    EXPECT_NE(local(beside.tcpSocket()), 0);
    EXPECT_NE(local(beside.udpSocket()), 0);
    EXPECT_NE(local(beside.tcpSocket()), base);
    EXPECT_NE(local(beside.udpSocket()), base + 1);

    TcpListener listener;
    beside.tcpConnect(listener.port, "127.0.0.1");
    // The loop has one sink for both layers. The first layer never connects here, so this event
    // can only belong to the second.
    EXPECT_TRUE(await([&] { return rec.count(WM_TCPSOCK, kFdConnect) == 1; }));
}

TEST_F(NetTcpTest, RebindsTheTcpPortWhileTheOldConnectionIsInTimeWait) {
    TcpListener listener;
    uint16_t base = openOnFreePorts(net);
    net.tcpConnect(listener.port, "127.0.0.1");
    ASSERT_TRUE(await([&] { return rec.count(WM_TCPSOCK, kFdConnect) == 1; }));
    int peer = listener.accept();
    net.netDone(); // the local side closes first and keeps the port in TIME_WAIT
    char byte;
    // Zero bytes mean that the local side's close has arrived. Only then does the peer close, so
    // the local side is the one that closed first.
    EXPECT_EQ(recv(peer, &byte, 1, 0), 0);
    closeSocket(peer);

    NetTcp restarted{loop};
    EXPECT_TRUE(restarted.netInit(LocalPorts::from(base)));
    EXPECT_GE(restarted.tcpSocket(), 0);
    EXPECT_EQ(restarted.errorText(), "");
}

// A datagram read late says how long it waited since the system received it.
TEST_F(NetTcpTest, APingAnswerReadLateTellsHowLongItWaited) {
    using namespace std::chrono;
    if (!enableReceiveStamps(LoopbackSocket(SOCK_DGRAM).fd))
        GTEST_SKIP() << "the system stamps no datagrams: a ping is taken when it is read";
    const uint16_t base = openOnFreePorts(net);
    // The system turns receive stamps on a moment after the first socket asks (until then it
    // stamps a datagram when it is read).
    std::this_thread::sleep_for(50ms);
    UdpPeer server;
    // Taken before the send, so that the time measured from here cannot be shorter than the
    // datagram's wait.
    const auto sent = steady_clock::now();
    server.sendTo(uint16_t(base + 1), "pong");
    // Waits for arrival without running the loop, so the datagram stays unread and the whole sleep
    // below counts towards its age.
    ASSERT_TRUE(allReadable({net.udpSocket()}));
    std::this_thread::sleep_for(50ms);
    ASSERT_TRUE(await([&] { return rec.datagrams.size() == 1; }));
    // The cast cuts off fractions, so one is added to keep this an upper limit: 50.9 ms becomes 50
    // and then 51.
    const auto since = duration_cast<milliseconds>(steady_clock::now() - sent).count() + 1;
    ASSERT_TRUE(rec.datagrams[0].age);
    // One less than the 50 ms slept, which leaves room for rounding to whole milliseconds.
    EXPECT_GE(*rec.datagrams[0].age, 49u);
    EXPECT_LE(int64_t(*rec.datagrams[0].age), since);
}

TEST_F(NetTcpTest, NetInitOnAnOpenLayerReplacesItsSockets) {
    uint16_t base = openOnFreePorts(net);
    // The layer has to let go of its own sockets first, as its old UDP socket would block the same
    // port.
    EXPECT_TRUE(net.netInit(LocalPorts::from(base)));
    EXPECT_GE(net.tcpSocket(), 0);
    EXPECT_EQ(net.errorText(), "");
}

// Sends and receives without a socket or buffer do nothing: before the first netInit and
// after netDone, called twice.
TEST_F(NetTcpTest, ShutDownLayerDoesNothing) {
    TcpListener listener;
    auto untouched = [&](const char* when) {
        SCOPED_TRACE(when);
        std::string text = "kept", address = "kept";
        uint16_t port = 7;
        // Sends report success although nothing goes out, while receives report failure and leave
        // text and port as they were.
        EXPECT_TRUE(net.tcpSend("?K\r\n"));
        EXPECT_FALSE(net.tcpRecv(text));
        EXPECT_TRUE(net.udpSendTo("127.0.0.1", kProbe, monitor.port));
        std::optional<uint32_t> age;
        EXPECT_FALSE(net.udpRecvFrom(address, text, port, age));
        EXPECT_EQ(text, "kept");
        EXPECT_EQ(port, 7);
        net.debugSend("\x01");
        net.debugRecv(text, address, port);
        // Unlike the other two receives, this one empties the text.
        EXPECT_EQ(text, "");
        EXPECT_FALSE(net.tcpConnect(listener.port, "127.0.0.1"));
        // Neither the probe nor the debug message above, both meant for the monitor's port, has
        // reached it.
        EXPECT_FALSE(monitor.readable(0));
    };
    untouched("before NetInit");
    openOnFreePorts(net);
    net.debugInit();
    net.tcpConnect(listener.port, "127.0.0.1");
    ASSERT_TRUE(await([&] { return rec.count(WM_TCPSOCK, kFdConnect) == 1; }));
    int peer = listener.accept();
    net.netDone();
    net.netDone();
    untouched("after NetDone");
    char byte;
    EXPECT_EQ(recv(peer, &byte, 1, 0), 0) << "the former peer gets nothing but the close";
    closeSocket(peer);
}

TEST_F(NetTcpTest, DebugChannelGreetsTheMonitorAndHearsItsAnswer) {
    net.debugInit();
    // The debug channel can't be opened before netInit, and the failed try leaves no socket
    // behind.
    EXPECT_EQ(net.errorText(), "Socket initialization failed") << "needs an open layer";
    EXPECT_LT(net.debugSocket(), 0);

    openOnFreePorts(net);
    net.debugInit();
    ASSERT_GE(net.debugSocket(), 0);
    net.debugSend("\x01");
    uint16_t from = 0;
    EXPECT_EQ(monitor.receive(10000, &from), "\x01");
    EXPECT_EQ(from, localPort(net.debugSocket()));

    // The monitor knows where to answer only from the sender port of the greeting.
    monitor.sendTo(from, "\x02 and more");
    ASSERT_TRUE(await([&] { return rec.debugDatagrams.size() == 1; }));
    // One datagram gives exactly one event, with no error.
    EXPECT_EQ(rec.of(WM_DEBUGSOCK), (std::vector<Event>{{WM_DEBUGSOCK, kFdRead, 0}}));
    EXPECT_EQ(rec.debugDatagrams[0].data, "\x02 and more");
    EXPECT_EQ(rec.debugDatagrams[0].address, "127.0.0.1");
    EXPECT_EQ(rec.debugDatagrams[0].port, monitor.port);

    net.debugSend("Ping?Pong!");
    EXPECT_EQ(monitor.receive(10000), "Ping?Pong!") << "a trace goes out as it stands";
}

// With the UDP part failed there is no buffer to read into; a datagram for the debug socket
// is then dropped rather than reported again and again.
TEST_F(NetTcpTest, DebugDatagramWithoutBufferIsDroppedOnce) {
    uint16_t base = openOnFreePorts(net);
    NetTcp second{loop, NetConfig{"127.0.0.1", "127.0.0.1", monitor.port}};
    Recorder secondRec{second};
    // Events must go to the recorder that reads from the second layer, as the fixture's own would
    // read from the first.
    loop.setSink(&secondRec);
    // The first layer holds the UDP port, so this fails, yet the debug socket can still be opened
    // afterwards.
    EXPECT_FALSE(second.netInit(LocalPorts::from(base)));
    second.debugInit();
    ASSERT_GE(second.debugSocket(), 0);
    second.debugSend("\x01");
    EXPECT_FALSE(monitor.readable(0)) << "no hello without the buffer";

    monitor.sendTo(localPort(second.debugSocket()), "\x02");
    monitor.sendTo(localPort(second.debugSocket()), "\x02");
    ASSERT_TRUE(await([&] { return secondRec.debugDatagrams.size() == 2; }));
    // Without a buffer the datagram is still taken off the socket, but its content is lost.
    EXPECT_EQ(secondRec.debugDatagrams[0].data, "");
    // Polls the socket directly with no waiting time, so a datagram left in the queue would show
    // at once.
    pollfd waiting = pollEntry(second.debugSocket(), POLLIN);
    EXPECT_EQ(pollSockets(&waiting, 1, 0), 0) << "both datagrams were dropped";
}

} // namespace
} // namespace vandrel::test
