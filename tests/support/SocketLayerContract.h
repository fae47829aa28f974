/*
 * Each test runs the real socket layer against loopback peers, once for each Driver the suite is
 * instantiated with. The fixture opens the layer on free ports and sends its events to a Recorder,
 * which also reads the waiting data. Tests then wait with await() for something that must happen,
 * and call settle() before they check that nothing more came. settle() goes through the debug
 * socket, so that socket has to be open and the Recorder has to be reading.
 */
#pragma once
// The socket events that the connection control relies on, checked with real loopback sockets
// for each event delivery. A Driver provides delivery() and runUntil(done, ms).
#include "tests/support/NetTestKit.h"

namespace vandrel::test {

template <class Driver> class SocketLayerContract : public ::testing::Test {
  protected:
    void SetUp() override {
        // The sink is set before a socket is opened, so no event can come without a receiver.
        driver.delivery().setSink(&rec);
        base = openOnFreePorts(net);
        net.debugInit();
        ASSERT_GE(net.debugSocket(), 0);
    }

    // False means that the condition didn't hold within 20 seconds.
    bool await(const std::function<bool()>& done) { return driver.runUntil(done, 20000); }

    // Events are handled in order: once a datagram sent now to the debug socket has been
    // seen, whatever was already waiting on the other sockets has been delivered too.
    void settle() {
        // Counted before the send, so that a sentinel from an earlier settle() can't satisfy the
        // wait.
        size_t seen = rec.debugDatagrams.size();
        sentinel.sendTo(localPort(net.debugSocket()), "sentinel");
        ASSERT_TRUE(await([&] { return rec.debugDatagrams.size() > seen; }));
    }

    // Connects the layer to the listener; returns the accepted peer.
    int connectPeer(const TcpListener& listener) {
        // False here doesn't mean failure: the attempt is under way and its result comes as the
        // kFdConnect event. The error text is the same as for an attempt that fails at once.
        EXPECT_FALSE(net.tcpConnect(listener.port, "127.0.0.1"));
        EXPECT_EQ(net.errorText(), "Couldn't connect to ROREdedir");
        EXPECT_TRUE(await([&] { return rec.count(WM_TCPSOCK, kFdConnect) > 0; }));
        // The connect must be the only TCP event recorded so far, so a test that connects twice
        // has to clear `events` in between.
        EXPECT_EQ(rec.of(WM_TCPSOCK), (std::vector<Event>{{WM_TCPSOCK, kFdConnect, 0}}));
        return listener.accept();
    }

    uint16_t udpPort() const { return uint16_t(base + 1); }

    // The order counts: `net` is built from the driver's delivery and `rec` from `net`, and they
    // are destroyed the other way round.
    Driver driver;
    NetTcp net{driver.delivery()};
    Recorder rec{net};
    UdpPeer sentinel;
    uint16_t base = 0;
};

TYPED_TEST_SUITE_P(SocketLayerContract);

TYPED_TEST_P(SocketLayerContract, ConnectsReadsAndReportsOneClose) {
    // The fixture is a template base, so its members need an object in front of them; `t` serves
    // for that.
    auto& t = *this;
    for (bool reset : {false, true}) {
        SCOPED_TRACE(reset ? "peer resets" : "peer closes");
        t.rec.events.clear();
        t.rec.tcpData.clear();
        TcpListener listener;
        int peer = t.connectPeer(listener);
        ASSERT_GE(peer, 0);
        EXPECT_EQ(t.net.localAddress(), "127.0.0.1");

        t.net.tcpSend("?V\r\n");
        // No room for a terminator: exactly the four bytes of "?V\r\n" are awaited. The timeout
        // that accept() set on the peer keeps a missing byte from blocking the test for good.
        char got[4];
        ASSERT_EQ(recv(peer, got, 4, MSG_WAITALL), 4);
        EXPECT_EQ(std::string(got, 4), "?V\r\n");

        // The line goes out in two parts, three bytes and then two, with a wait between them, so
        // the layer has to pass on a partial line as it comes.
        send(peer, "V07", 3, 0);
        ASSERT_TRUE(t.await([&] { return t.rec.tcpData == "V07"; }));
        send(peer, "6\n", 2, 0);
        if (reset) {
            // A reset can discard data not yet read, so the reset round waits for all of it first.
            // The plain close doesn't wait, which checks that the remaining data still comes
            // before the close.
            ASSERT_TRUE(t.await([&] { return t.rec.tcpData == "V076\n"; }));
            // Lingering switched on with a time of zero makes the close send a reset instead of
            // the normal ending.
            linger abort{1, 0};
            setsockopt(peer, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&abort),
                       sizeof abort);
        }
        closeSocket(peer);
        ASSERT_TRUE(t.await([&] { return t.rec.count(WM_TCPSOCK, kFdClose) > 0; }));
        // Gives a second close event the chance to show up before the count is checked.
        t.settle();
        EXPECT_EQ(t.rec.tcpData, "V076\n");
        EXPECT_EQ(t.rec.count(WM_TCPSOCK, kFdClose), 1);
        EXPECT_EQ(t.rec.of(WM_TCPSOCK).back().event, kFdClose) << "the close comes after the data";

        t.net.netDone(); // what the connection control does on the close
        EXPECT_TRUE(t.net.netInit(LocalPorts::from(t.base)));
        // The next round's settle() needs the debug socket again.
        t.net.debugInit();
    }
}

TYPED_TEST_P(SocketLayerContract, RefusedAttemptReportsItsErrorOnce) {
    auto& t = *this;
    // The temporary socket is closed at the end of this statement, which leaves a port number
    // where nobody listens.
    uint16_t closedPort = LoopbackSocket(SOCK_STREAM).port;
    EXPECT_FALSE(t.net.tcpConnect(closedPort, "127.0.0.1"));
    ASSERT_TRUE(t.await([&] { return t.rec.count(WM_TCPSOCK, kFdConnect) > 0; }));
    t.settle();
    EXPECT_EQ(t.rec.of(WM_TCPSOCK), (std::vector<Event>{{WM_TCPSOCK, kFdConnect, 10061}}));
}

TYPED_TEST_P(SocketLayerContract, AttemptThatFailsAtOnceGivesNoEvent) {
    auto& t = *this;
    TcpListener listener;
    // An address that can't be parsed fails before an attempt starts. The return value and text
    // match those of a pending attempt; only the missing event tells them apart.
    EXPECT_FALSE(t.net.tcpConnect(listener.port, "not an address"));
    EXPECT_EQ(t.net.errorText(), "Couldn't connect to ROREdedir");
    int peer = t.connectPeer(listener);
    EXPECT_FALSE(t.net.tcpConnect(listener.port, "127.0.0.1")) << "already connected";
    t.settle();
    EXPECT_EQ(t.rec.of(WM_TCPSOCK), (std::vector<Event>{{WM_TCPSOCK, kFdConnect, 0}}));
    closeSocket(peer);
}

TYPED_TEST_P(SocketLayerContract, EachDatagramGetsItsOwnRead) {
    auto& t = *this;
    // 65535 bytes less 20 for the IP header and 8 for the UDP header.
    const std::string big(65507, 'x'); // the largest IPv4 datagram
    UdpPeer server;
    server.sendTo(t.udpPort(), "pong");
    server.sendTo(t.udpPort(), "");
    server.sendTo(t.udpPort(), big);
    // The Recorder stores an entry for each read, even one that reports nothing, so the empty
    // datagram counts towards the three.
    ASSERT_TRUE(t.await([&] { return t.rec.datagrams.size() >= 3; }));
    t.settle();
    ASSERT_EQ(t.rec.count(WM_UDPSOCK, kFdRead), 3);
    const auto& d = t.rec.datagrams;
    EXPECT_TRUE(d[0].ok);
    EXPECT_EQ(d[0].data, "pong");
    EXPECT_EQ(d[0].address, "127.0.0.1");
    EXPECT_EQ(d[0].port, server.port);
    EXPECT_FALSE(d[1].ok) << "an empty datagram is not reported";
    EXPECT_TRUE(d[2].ok);
    EXPECT_EQ(d[2].data, big);
}

TYPED_TEST_P(SocketLayerContract, PausedSocketHoldsBackItsEvents) {
    auto& t = *this;
    TcpListener listener;
    int peer = t.connectPeer(listener);
    EventDelivery& delivery = t.driver.delivery();
    delivery.pause(t.net.udpSocket(), true);
    delivery.pause(t.net.tcpSocket(), true);
    UdpPeer server;
    server.sendTo(t.udpPort(), "pong");
    // Three bytes, as the literal's closing zero is sent too; the check on tcpData below shows
    // that it survives the read.
    send(peer, "E\n", 3, 0);
    closeSocket(peer);
    // Looks at the sockets directly, past the delivery. Without it, a count of zero could just
    // mean that the data hadn't arrived yet.
    ASSERT_TRUE(allReadable({t.net.tcpSocket(), t.net.udpSocket()}));
    t.settle();
    EXPECT_EQ(t.rec.count(WM_UDPSOCK, kFdRead), 0);
    EXPECT_EQ(t.rec.of(WM_TCPSOCK).size(), 1u) << "only the connect";

    delivery.pause(t.net.udpSocket(), false);
    delivery.pause(t.net.tcpSocket(), false);
    ASSERT_TRUE(t.await([&] { return t.rec.count(WM_TCPSOCK, kFdClose) == 1; }));
    t.settle();
    EXPECT_EQ(t.rec.count(WM_UDPSOCK, kFdRead), 1);
    EXPECT_EQ(t.rec.tcpData, std::string("E\n\0", 3));
    EXPECT_EQ(t.rec.count(WM_TCPSOCK, kFdClose), 1);
}

TYPED_TEST_P(SocketLayerContract, NoEventAfterLocalClose) {
    auto& t = *this;
    TcpListener listener;
    int peer = t.connectPeer(listener);
    UdpPeer server;
    server.sendTo(t.udpPort(), "pong");
    send(peer, "K\n", 3, 0);
    // Both sockets must be ready before the loop runs, so that one look can find them together and
    // the second is still pending when the first event closes them.
    ASSERT_TRUE(allReadable({t.net.tcpSocket(), t.net.udpSocket()}));
    int oldTcp = t.net.tcpSocket();
    int oldUdp = t.net.udpSocket();

    // The first event closes every socket and reopens them under the same numbers, while the
    // other socket's readiness has already been seen.
    size_t before = t.rec.events.size();
    // The Recorder would go on to read after the hook, and by then from the newly opened sockets.
    t.rec.readOnEvent = false;
    t.rec.onEvent = [&](const Event&) {
        t.rec.onEvent = nullptr;
        t.net.netDone();
        EXPECT_NE(openOnFreePorts(t.net), 0);
        t.net.debugInit();
    };
    ASSERT_TRUE(t.await([&] { return t.rec.events.size() > before; }));
    // settle() counts datagrams that were read, so reading has to be on again.
    t.rec.readOnEvent = true;
    // The check below means something only if the numbers are the same: a leftover event for an
    // old socket would then seem to belong to a new one.
    EXPECT_EQ(t.net.tcpSocket(), oldTcp) << "the numbers were reused";
    EXPECT_EQ(t.net.udpSocket(), oldUdp);
    t.settle();
    // With the connect as the one event before, the total is 3; a stale readiness passed on to a
    // new socket would make it more.
    EXPECT_EQ(t.rec.events.size(), before + 2) << "the first event and the sentinel only";
    closeSocket(peer);
}

// A new test has to be named here as well, or it isn't part of the suite that gets instantiated.
REGISTER_TYPED_TEST_SUITE_P(SocketLayerContract, ConnectsReadsAndReportsOneClose,
                            RefusedAttemptReportsItsErrorOnce, AttemptThatFailsAtOnceGivesNoEvent,
                            EachDatagramGetsItsOwnRead, PausedSocketHoldsBackItsEvents,
                            NoEventAfterLocalClose);

} // namespace vandrel::test
