// The connection control on real loopback sockets against masters and game servers that the
// test plays itself, including the ones that misbehave.
#include "tests/support/LiveConnection.h"
#include <gtest/gtest.h>
#include <poll.h>
#include <thread>

using namespace vandrel;
using namespace vandrel::test;

namespace {

const std::string kVersion("V076\n\0", 6);
const std::string kEnd("E\n\0", 3);

bool readable(int fd) {
    pollfd p{fd, POLLIN, 0};
    return fd >= 0 && poll(&p, 1, 0) == 1;
}

// The master's end of one connection.
class MasterPeer {
  public:
    explicit MasterPeer(int fd) : fd_(fd) {}
    ~MasterPeer() { close(); }
    void send(const std::string& bytes) const {
        ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    }
    // What the client has sent so far.
    const std::string& received() {
        char buf[4096];
        ssize_t n;
        while ((n = recv(fd_, buf, sizeof buf, MSG_DONTWAIT)) > 0)
            got_.append(buf, size_t(n));
        return got_;
    }
    void close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    // Breaks the connection off with a reset instead of a close.
    void reset() {
        linger abort{1, 0};
        setsockopt(fd_, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
        close();
    }
    int fd() const { return fd_; }

  private:
    int fd_;
    std::string got_;
};

// A game server: a datagram socket whose port is the probe port.
struct GameServer : UdpPeer {
    // Waits for the probe; answers go back to where it came from.
    bool takeProbe() {
        auto probe = receive(10000, &client);
        return probe == kProbe;
    }
    void answer(const std::string& data) const { sendTo(client, data); }
    uint16_t client = 0;
};

struct LiveTest : ::testing::Test {
    TcpListener listener;
    GameServer game;
    LiveConnection<PollDriver> live{{.masterPort = listener.port, .probePort = game.port}};

    bool awaitRequest(MasterPeer& m, const std::string& request) {
        return live.runUntil([&] { return m.received().find(request) != std::string::npos; });
    }
    // Accepts the client and answers its version request.
    std::unique_ptr<MasterPeer> acceptClient() {
        auto m = std::make_unique<MasterPeer>(listener.accept());
        EXPECT_GE(m->fd(), 0);
        EXPECT_TRUE(awaitRequest(*m, "?V\r\n"));
        m->send(kVersion);
        EXPECT_TRUE(awaitRequest(*m, "?G\r\n"));
        return m;
    }
    size_t servs() const { return live.state.list.servs().size(); }
};

TEST_F(LiveTest, AMasterBreakingOffMidMessageLeadsToACleanReconnect) {
    for (bool reset : {false, true}) {
        SCOPED_TRACE(reset ? "reset" : "close");
        live.fakes.log.clear();
        live.startUp();
        auto m = acceptClient();
        EXPECT_TRUE(live.link.connected());
        EXPECT_EQ(live.link.localIp(), "127.0.0.1");
        m->send(record("127.0.0.1", "A") + record("127.0.0.1", "B").substr(0, 9));
        ASSERT_TRUE(live.runUntil([&] { return servs() == 1; }));
        ASSERT_TRUE(game.takeProbe());
        game.answer("pong");
        ASSERT_TRUE(live.runUntil([&] { return live.state.list.servs()[0].ping != -1; }));
        EXPECT_LE(live.state.list.servs()[0].ping, 999);

        reset ? m->reset() : m->close();
        ASSERT_TRUE(live.runUntil([&] { return live.fakes.log.has("setCaption:Disconnected"); }));
        EXPECT_TRUE(live.noticed("Disconnected from ROREdedir"));
        EXPECT_EQ(servs(), 0u);
        EXPECT_FALSE(live.link.connected());
        EXPECT_TRUE(live.fakes.life.reconnectTimer);
        EXPECT_EQ(live.net.tcpSocket(), -1);

        live.reconnectTick(); // the timer's ticks count on across both rounds
        EXPECT_EQ(live.fakes.status.caption,
                  std::string("Connecting... \xB9") + (reset ? "2" : "1"));
        auto again = acceptClient();
        again->send(record("127.0.0.1", "C") + kEnd);
        ASSERT_TRUE(live.runUntil([&] { return live.link.listGateOpen(); }));
        ASSERT_EQ(servs(), 1u); // the half record B went with the old connection
        EXPECT_EQ(live.state.list.servs()[0].hostname, "C");
        again->close();
        ASSERT_TRUE(live.runUntil([&] { return live.link.reconnecting(); }));
    }
}

// A handler that runs an event loop of its own inside the handling of a record: a master
// read and a close that come meanwhile wait until the record and the rest of the received
// text are done, then go on in order.
TEST_F(LiveTest, MasterEventsUnderANestedLoopWaitForTheRecord) {
    live.startUp();
    auto m = acceptClient();
    std::vector<std::string> seen; // hostnames as the nested loop left them
    const auto nestedLoop = [&] {
        ASSERT_TRUE(game.takeProbe());
        game.answer("pong");
        m->send(record("127.0.0.1", "C"));
        m->close();
        live.runUntil([] { return false; }, 300);
        for (const Server& s : live.state.list.servs())
            seen.push_back(s.hostname);
    };
    live.fakes.output.logs = true;
    live.fakes.output.onAppendServerLog = [&] {
        if (live.fakes.output.logged.size() == 1) nestedLoop();
    };
    m->send(record("127.0.0.1", "A") + record("127.0.0.1", "B"));
    ASSERT_TRUE(live.runUntil([&] { return live.fakes.log.has("setCaption:Disconnected"); }));
    EXPECT_EQ(seen, (std::vector<std::string>{"A"}));
    std::vector<std::string> logged;
    for (const Server& s : live.fakes.output.logged)
        logged.push_back(s.hostname);
    EXPECT_EQ(logged, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(servs(), 0u); // the close came last
}

TEST_F(LiveTest, DatagramsThatAreNoAnswerChangeNothing) {
    live.startUp();
    auto m = acceptClient();
    m->send(record("127.0.0.1") + kEnd);
    ASSERT_TRUE(live.runUntil([&] { return live.link.listGateOpen(); }));
    ASSERT_TRUE(game.takeProbe());
    int draws = live.fakes.list.draws;

    UdpPeer stranger;                  // right address, wrong port
    const std::string big(65507, 'x'); // the largest datagram IPv4 carries
    for (const std::string& junk : {std::string("x"), std::string(), big, kProbe})
        stranger.sendTo(game.client, junk);
    game.answer(""); // empty: no answer
    uint16_t debugPort = localPort(live.net.debugSocket());
    for (const std::string& junk : {std::string("\x02"), std::string(), big})
        stranger.sendTo(debugPort, junk);
    ASSERT_TRUE(live.runUntil(
        [&] { return !readable(live.net.udpSocket()) && !readable(live.net.debugSocket()); }));
    EXPECT_EQ(live.state.list.servs()[0].ping, -1);
    EXPECT_EQ(live.fakes.list.draws, draws);
    EXPECT_FALSE(live.debug.tracing());

    game.answer(big);
    ASSERT_TRUE(live.runUntil([&] { return live.state.list.servs()[0].ping != -1; }));
    EXPECT_EQ(live.fakes.list.draws, draws + 1);
    EXPECT_TRUE(live.link.connected());
}

// Four MiB without a single LF NUL, then a version reply: the unframed bytes stay bounded
// and the reply after them still counts.
TEST_F(LiveTest, AFloodWithoutMessagesStaysBoundedAndTheLinkGoesOn) {
    live.startUp();
    MasterPeer m(listener.accept());
    ASSERT_TRUE(awaitRequest(m, "?V\r\n"));
    size_t largest = 0;
    std::thread flood([&] {
        const std::string block(64 * 1024, 'x');
        for (int i = 0; i < 64; ++i)
            m.send(block);
        m.send(std::string("\n\0", 2) + kVersion);
    });
    bool connected = live.runUntil([&] {
        largest = std::max(largest, live.session.protocol().pending().size());
        return live.link.connected();
    });
    flood.join();
    ASSERT_TRUE(connected);
    EXPECT_LE(largest, MasterProtocol::kPendingCap + NetTcp::kBufSize);
    EXPECT_GE(live.yield.yields, 64);
    EXPECT_TRUE(awaitRequest(m, "?G\r\n"));
}

TEST(Live, ARefusedConnectionShowsError10061AndRetries) {
    uint16_t nobody;
    {
        TcpListener gone;
        nobody = gone.port;
    }
    for (bool logs : {false, true}) {
        LiveConnection<PollDriver> live({.masterPort = nobody});
        live.fakes.output.logs = logs;
        live.startUp();
        const std::string refused = "Error 10061: the master refused the connection";
        ASSERT_TRUE(live.runUntil([&] { return live.noticed(refused); }));
        EXPECT_TRUE(live.link.reconnecting());
        EXPECT_EQ(live.fakes.log.has("WriteWebScriptOff"), logs);
        EXPECT_TRUE(live.fakes.life.reconnectTimer);
        live.reconnectTick();
        ASSERT_TRUE(
            live.runUntil([&] { return live.fakes.log.count("drawNotice:" + refused) == 2; }));
    }
}

} // namespace
