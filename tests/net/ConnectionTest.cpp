#include "tests/support/ConnectionHarness.h"
#include <gtest/gtest.h>

using namespace vandrel;
using namespace vandrel::test;

namespace {

// The network's own state as a case needs it, set through its own steps.
LinkState& linkOf(ConnectionHarness& h) {
    return const_cast<LinkState&>(h.link);
}

// The debug monitor answers the greeting: the traces go out from now on.
void monitorAnswers(ConnectionHarness& h) {
    h.net.debugIn.push_back({"127.0.0.1", "\x02", kMonitorPort});
    h.conn.appMessage(WM_DEBUGSOCK, SocketEvent{kFdRead, 0});
}

struct ConnectionTest : ::testing::Test {
    ConnectionHarness h;

    int sent(const std::string& request) const {
        return int(std::count(h.net.tcpSent.begin(), h.net.tcpSent.end(), request));
    }
    void tickAt(uint32_t t) {
        h.clock.t = t;
        h.conn.tick();
    }
    // The lines the journal got from `from` on.
    std::vector<std::string> since(size_t from) const {
        return {h.fakes.log.calls.begin() + long(from), h.fakes.log.calls.end()};
    }
};

TEST(Connection, ConnectsToTheResolvedMasterOnItsPort) {
    ConnectionHarness h(34567);
    h.net.master = inMemory(10, 1, 2, 3);
    h.startUp();
    ASSERT_EQ(h.net.connects.size(), 1u);
    EXPECT_EQ(h.net.connects[0].address, "10.1.2.3");
    EXPECT_EQ(h.net.connects[0].port, 34567);
    EXPECT_TRUE(h.net.tcpSent.empty());
}

TEST_F(ConnectionTest, VersionRequestOnConnectThenTheFirstListing) {
    h.startUp();
    h.tcp(kFdConnect, 10061); // refused: a reconnect is marked
    h.net.tcpSent.clear();
    ASSERT_TRUE(h.link.reconnecting());
    h.tcp(kFdConnect);
    EXPECT_EQ(h.net.tcpSent, (std::vector<std::string>{"?V\r\n"}));
    EXPECT_FALSE(h.link.reconnecting());

    h.clock.t = 500000;
    h.receive(std::string("V076\n\0", 6));
    EXPECT_EQ(h.net.tcpSent, (std::vector<std::string>{"?V\r\n", "?G\r\n"}));
    EXPECT_TRUE(h.link.connected());
    EXPECT_FALSE(h.link.requestGateOpen());
    EXPECT_FALSE(h.link.listGateOpen());
    EXPECT_EQ(h.link.requestGateAt(), 501000u);
    EXPECT_EQ(h.yield.yields, 1);
}

TEST_F(ConnectionTest, KeepAliveEverySixtySecondsWhileConnected) {
    h.clock.t = 1000;
    h.connect();
    tickAt(60999);
    EXPECT_EQ(sent("?K\r\n"), 0);
    tickAt(61000);
    tickAt(61100);
    EXPECT_EQ(sent("?K\r\n"), 1);
    tickAt(120999);
    EXPECT_EQ(sent("?K\r\n"), 1);
    tickAt(121000);
    EXPECT_EQ(sent("?K\r\n"), 2);

    h.tcp(kFdClose);
    tickAt(500000);
    EXPECT_EQ(sent("?K\r\n"), 2);
}

// A due time computed just before the counter wraps must not fire at every tick.
TEST_F(ConnectionTest, DueTimesHoldAcrossTheWrapOfTheTickCounter) {
    h.clock.t = 0xFFFFFF00u;
    h.connect(); // NextKeepAlive wraps past 0
    tickAt(0xFFFFFFF0u);
    tickAt(0x00000010u);
    EXPECT_EQ(sent("?K\r\n"), 0);
    tickAt(0xFFFFFF00u + 60000u);
    EXPECT_EQ(sent("?K\r\n"), 1);
}

TEST_F(ConnectionTest, RefreshWaitsForTheListingAndOneSecond) {
    h.clock.t = 10000;
    h.connect();
    monitorAnswers(h);
    h.net.debugSent.clear();
    EXPECT_FALSE(h.conn.refreshNow()); // neither gate open
    EXPECT_TRUE(h.net.debugSent.empty());
    h.completeListing();
    h.net.debugSent.clear();
    h.clock.t = 10500;
    EXPECT_FALSE(h.conn.refreshNow()); // gate 2 only
    tickAt(10999);
    EXPECT_FALSE(h.link.requestGateOpen());
    EXPECT_EQ(sent("?G\r\n"), 1);
    EXPECT_EQ(h.fakes.log.count("RefreshButtonRedraw"), 0u);
    EXPECT_TRUE(h.net.debugSent.empty());

    tickAt(11000);
    tickAt(11100);
    EXPECT_EQ(h.net.debugSent, (std::vector<std::string>{"Refresh is half-enabled 1"}));
    h.state.list.append({});
    EXPECT_TRUE(h.conn.refreshNow());
    EXPECT_EQ(sent("?G\r\n"), 2);
    EXPECT_TRUE(h.state.list.servs().empty());
    h.debug.flush(); // a click's traces leave with the next event's
    EXPECT_EQ(h.net.debugSent.back(), "Refresh clicked, checking servers");

    // Gate 1 opens again on time, but the listing has not ended.
    tickAt(12100);
    EXPECT_TRUE(h.link.requestGateOpen());
    h.conn.refreshNow();
    EXPECT_EQ(sent("?G\r\n"), 2);
}

TEST_F(ConnectionTest, ATakenLocalPortIsToldWhereTheConnectionErrorsStand) {
    h.net.failures = {{"UDP", 22002, "Address already in use"}};
    testing::internal::CaptureStderr();
    h.startUp();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "vandrel: cannot use UDP port 22002: Address already in use\n");
    EXPECT_TRUE(h.fakes.log.has("drawNotice:Cannot use UDP port 22002: Address already in use"));
}

// Ctrl+R and the automatic refresh ask here: nothing goes out until both gates are open.
TEST_F(ConnectionTest, CheckServersNeedsBothGates) {
    h.connect(); // the first listing runs: both closed
    h.conn.checkServers();
    tickAt(h.clock.t + 1000); // gate 1 only
    h.conn.checkServers();
    EXPECT_EQ(sent("?G\r\n"), 1);
    h.completeListing();
    h.conn.checkServers();
    EXPECT_EQ(sent("?G\r\n"), 2);
}

TEST_F(ConnectionTest, CheckServersRedrawsTheButtonOnlyUnderThePointer) {
    h.connect();
    h.completeListing();
    tickAt(h.clock.t + 1000);
    h.pointerOnRefresh(true);
    size_t from = h.fakes.log.calls.size();
    h.conn.checkServers();
    EXPECT_EQ(since(from), (std::vector<std::string>{"RefreshButtonRedraw"}));
    EXPECT_EQ(sent("?G\r\n"), 2);
}

TEST(Connection, GateOneOpensUnderThePointerOrWhileConnected) {
    struct Case {
        bool connected;
        uint8_t hot;
        bool half2, half1, unlocked;
        bool opens;
        size_t traces, redraws;
    };
    const Case cases[] = {
        // Check 2 does not look at Connected.
        {false, 2, true, false, true, true, 1, 1},
        {false, 0, true, false, true, false, 0, 0},
        {false, 2, false, false, true, false, 0, 0},
        // Check 3 does not look at gate 2 and does not redraw.
        {true, 0, false, false, true, true, 1, 0},
        // Both in one tick: one trace.
        {true, 2, true, false, true, true, 1, 1},
        {true, 0, true, true, true, true, 0, 0},
        {true, 2, true, false, false, false, 0, 0},
    };
    for (const Case& c : cases) {
        ConnectionHarness h;
        monitorAnswers(h);
        h.net.debugSent.clear();
        LinkState& link = linkOf(h);
        link.versionReceived(h.clock.t, "127.0.0.1"); // the keep-alive is a minute away
        link.listRequested(h.clock.t + (c.unlocked ? 0 : 1) - LinkState::kRequestGateMs);
        if (c.half2) link.listEnded();
        if (!c.connected) link.closed();
        if (c.half1) link.openRequestGate();
        h.pointerOnRefresh(c.hot == 2);
        h.conn.tick();
        SCOPED_TRACE(testing::Message()
                     << "connected " << c.connected << " hot " << int(c.hot) << " half2 " << c.half2
                     << " half1 " << c.half1 << " unlocked " << c.unlocked);
        EXPECT_EQ(h.link.requestGateOpen(), c.opens);
        EXPECT_EQ(h.net.debugSent.size(), c.traces);
        EXPECT_EQ(h.fakes.log.count("RefreshButtonRedraw"), c.redraws);
        EXPECT_TRUE(h.net.tcpSent.empty());
    }
}

TEST_F(ConnectionTest, AutomaticRefreshEveryPeriodOnceTheListingIsComplete) {
    h.clock.t = 100000;
    h.startUp(); // the stored rate is read after NextAutoRefresh was set
    h.state.settings.refreshRate = 30;
    h.tcp(kFdConnect);
    h.receive(std::string("V076\n\0", 6));
    tickAt(100100); // listing still running
    EXPECT_EQ(sent("?G\r\n"), 1);
    h.completeListing();
    tickAt(100300); // due at once, but gate 1 is still closed: a whole period lost
    EXPECT_EQ(sent("?G\r\n"), 1);
    EXPECT_EQ(h.link.autoRefreshAt(), 130300u);
    tickAt(101000);
    tickAt(130299);
    EXPECT_EQ(sent("?G\r\n"), 1);
    tickAt(130300);
    EXPECT_EQ(sent("?G\r\n"), 2);
    h.completeListing();
    tickAt(160299);
    EXPECT_EQ(sent("?G\r\n"), 2);
    tickAt(160300);
    EXPECT_EQ(sent("?G\r\n"), 3);

    // An incomplete listing holds the automatic refresh back until its end.
    tickAt(200000);
    EXPECT_EQ(sent("?G\r\n"), 3);
    h.completeListing();
    tickAt(200100);
    EXPECT_EQ(sent("?G\r\n"), 4);
}

TEST_F(ConnectionTest, FirstAutomaticRefreshComesAtOnceWhenGateOneIsOpen) {
    h.clock.t = 100000;
    h.startUp();
    h.state.settings.refreshRate = 30;
    h.tcp(kFdConnect);
    h.receive(std::string("V076\n\0", 6));
    h.clock.t = 101500;
    h.completeListing();
    tickAt(101600); // check 3 opens gate 1 before check 4 asks
    EXPECT_EQ(sent("?G\r\n"), 2);
    EXPECT_EQ(h.link.autoRefreshAt(), 131600u);
}

TEST_F(ConnectionTest, MasterClosingEmptiesTheListAndSchedulesAReconnect) {
    h.connect();
    h.receive(record("10.0.0.1") + record("10.0.0.2"));
    h.completeListing();
    ASSERT_EQ(h.state.list.servs().size(), 2u);
    size_t from = h.fakes.log.calls.size();
    h.tcp(kFdClose);
    EXPECT_EQ(since(from),
              (std::vector<std::string>{"ServsClear", "drawNotice:Disconnected from ROREdedir",
                                        "setReconnectTimer:1", "setCaption:Disconnected"}));
    EXPECT_EQ(h.net.netDones, 1);
    EXPECT_TRUE(h.state.list.servs().empty());
    EXPECT_FALSE(h.link.connected());
    EXPECT_FALSE(h.link.requestGateOpen());
    EXPECT_TRUE(h.link.listGateOpen()); // kept
    EXPECT_TRUE(h.link.reconnecting());

    // While lost: nothing goes out, and a keep-alive tick does not fail.
    h.net.tcpSent.clear();
    tickAt(h.clock.t + 100000);
    EXPECT_TRUE(h.net.tcpSent.empty());

    // 90 s later: start-up again, then the caption with the tick number.
    h.fakes.life.onFormCreate = [&] { h.startUp(); };
    from = h.fakes.log.calls.size();
    h.conn.reconnectTick();
    EXPECT_EQ(since(from), (std::vector<std::string>{"FormCreate", "setCaption:Connecting... \xB9"
                                                                   "1"}));
    EXPECT_EQ(h.net.netInits, 2);
    EXPECT_EQ(h.net.connects.size(), 2u);
    h.tcp(kFdConnect);
    EXPECT_EQ(h.net.tcpSent, (std::vector<std::string>{"?V\r\n"}));

    // Once reconnected the timer goes on ticking and only counts.
    from = h.fakes.log.calls.size();
    h.conn.reconnectTick();
    EXPECT_EQ(h.link.reconnectCount(), 2);
    EXPECT_TRUE(since(from).empty());
}

TEST_F(ConnectionTest, ReconnectCountWrapsFrom255To0) {
    for (int tick = 0; tick < 255; ++tick)
        h.conn.reconnectTick();
    linkOf(h).attemptFailed();
    h.conn.reconnectTick();
    EXPECT_EQ(h.link.reconnectCount(), 0);
    EXPECT_EQ(h.fakes.status.caption, "Connecting... \xB9"
                                      "0");
}

// The reconnect timer's next tick tries again; only the web script's "off" waits for "Save logs".
TEST(Connection, RefusedConnectionShowsItsCodeAndRetriesWhateverSaveLogsSays) {
    for (bool logs : {false, true}) {
        ConnectionHarness h;
        h.fakes.output.logs = logs;
        h.startUp();
        h.tcp(kFdConnect, 10061);
        std::vector<std::string> expected{
            "drawNotice:Error 10061: the master refused the connection"};
        if (logs) expected.push_back("WriteWebScriptOff");
        expected.push_back("setReconnectTimer:1");
        EXPECT_EQ(h.fakes.log.calls, expected) << "logs " << logs;
        EXPECT_TRUE(h.link.reconnecting());
        EXPECT_TRUE(h.net.tcpSent.empty());

        // Each retry that fails draws the code again.
        h.fakes.life.onFormCreate = [&] { h.startUp(); };
        h.conn.reconnectTick();
        h.tcp(kFdConnect, 65535);
        EXPECT_EQ(h.fakes.log.count("drawNotice:Error 65535: the connection to the master failed"),
                  1u);
        EXPECT_EQ(h.net.connects.size(), 2u);
    }
}

// While the connection is lost or was refused, the user's refresh tries again at once: once
// per press, and never sooner than a second after the last attempt began.
TEST_F(ConnectionTest, TheUsersRefreshRetriesALostConnectionAtOnce) {
    h.fakes.life.onFormCreate = [&] { h.startUp(); };
    h.clock.t = 5000;
    h.startUp();
    EXPECT_FALSE(h.conn.retryNow()); // the attempt runs
    h.clock.t = 5100;
    h.tcp(kFdConnect, 10061);
    EXPECT_FALSE(h.conn.retryNow()); // within a second of the attempt
    h.clock.t = 6000;
    EXPECT_TRUE(h.conn.retryNow());
    EXPECT_EQ(h.net.connects.size(), 2u);
    EXPECT_EQ(h.fakes.status.caption, "Connecting... \xB9"
                                      "1");
    EXPECT_FALSE(h.conn.retryNow()); // one press, one attempt
    h.tcp(kFdConnect, 10061);
    h.clock.t = 6999;
    EXPECT_FALSE(h.conn.retryNow());
    EXPECT_EQ(h.net.connects.size(), 2u);

    // Up again: the refresh is a refresh.
    h.clock.t = 7000;
    EXPECT_TRUE(h.conn.retryNow());
    h.tcp(kFdConnect);
    h.receive(std::string("V076\n\0", 6));
    EXPECT_FALSE(h.conn.retryNow());
    EXPECT_EQ(h.net.connects.size(), 3u);

    // The master closes: the next press connects again.
    h.clock.t = 9000;
    h.tcp(kFdClose);
    EXPECT_TRUE(h.conn.retryNow());
    EXPECT_EQ(h.net.connects.size(), 4u);
    EXPECT_EQ(h.fakes.log.count("FormCreate"), 3u);
}

// A master that answers each listing request with its version reply again, at once: each
// reply would empty the list and ask for it anew, as fast as the master can answer.
TEST_F(ConnectionTest, ARepeatedVersionReplyStartsAListingNoMoreOftenThanARefresh) {
    h.clock.t = 1000;
    h.connect();
    monitorAnswers(h);
    h.net.debugSent.clear();
    for (uint32_t t = 1000; t < 11000; t += 10) {
        tickAt(t);
        h.receive(std::string("E\n\0V076\n\0", 9));
    }
    // One listing a second: 1000, 2000, ... 10000.
    EXPECT_EQ(sent("?G\r\n"), 10);
    EXPECT_EQ(h.fakes.log.starting("setStatusText:1:").size(), 10u);
    EXPECT_EQ(std::count(h.net.debugSent.begin(), h.net.debugSent.end(),
                         "NFK Version repeated before a refresh is allowed, ignored"),
              1000 - 9);
    EXPECT_TRUE(h.link.connected());
}

TEST(Connection, ALookupInTheBackgroundConnectsWhenItEndsAndNotBefore) {
    ConnectionHarness h(34567);
    h.net.lookupRuns = true;
    h.startUp();
    EXPECT_EQ(h.net.lookups, 1);
    EXPECT_TRUE(h.net.connects.empty());
    EXPECT_TRUE(h.fakes.log.calls.empty());
    EXPECT_FALSE(h.link.reconnecting());

    h.lookupEnds(std::nullopt); // the late answer of an abandoned lookup
    EXPECT_TRUE(h.net.connects.empty());
    EXPECT_TRUE(h.fakes.log.calls.empty());

    h.lookupEnds(LookupResult{inMemory(10, 1, 2, 3)});
    ASSERT_EQ(h.net.connects.size(), 1u);
    EXPECT_EQ(h.net.connects[0].address, "10.1.2.3");
    EXPECT_EQ(h.net.connects[0].port, 34567);
    h.tcp(kFdConnect);
    EXPECT_EQ(h.net.tcpSent, (std::vector<std::string>{"?V\r\n"}));
}

// At once when no lookup could be started, or when the name server gives up.
TEST(Connection, AFailedLookupIsShownAndRetriedLikeAFailedAttempt) {
    for (bool late : {false, true}) {
        for (bool logs : {false, true}) {
            ConnectionHarness h;
            h.fakes.output.logs = logs;
            h.net.master.reset();
            h.net.lookupRuns = late;
            h.startUp();
            if (late) h.lookupEnds(LookupResult{});
            EXPECT_TRUE(h.net.connects.empty());
            std::vector<std::string> expected{
                "drawNotice:Error 11001: the master's name is unknown"};
            if (logs) expected.push_back("WriteWebScriptOff");
            expected.push_back("setReconnectTimer:1");
            EXPECT_EQ(h.fakes.log.calls, expected) << "late " << late << ", logs " << logs;
            EXPECT_TRUE(h.link.reconnecting());
        }
    }
}

TEST_F(ConnectionTest, AReconnectShowsItsCaptionWhileTheLookupRuns) {
    h.net.lookupRuns = true;
    h.startUp();
    h.lookupEnds(LookupResult{});
    h.fakes.life.onFormCreate = [&] { h.startUp(); };
    size_t from = h.fakes.log.calls.size();
    h.conn.reconnectTick();
    EXPECT_EQ(since(from), (std::vector<std::string>{"FormCreate", "setCaption:Connecting... \xB9"
                                                                   "1"}));
    EXPECT_EQ(h.net.lookups, 2);
    EXPECT_TRUE(h.net.connects.empty());
    EXPECT_FALSE(h.link.reconnecting());
    h.lookupEnds(LookupResult{inMemory(127, 0, 0, 1)});
    EXPECT_EQ(h.net.connects.size(), 1u);
}

// Probes held back by the send rate go out from the 100 ms timer.
TEST_F(ConnectionTest, TheTimerSendsHeldProbes) {
    h.connect();
    std::string listing;
    for (size_t i = 0; i <= Ping::kBurst; ++i)
        listing += "L10.1." + std::to_string(i / 256) + "." + std::to_string(i % 256) +
                   std::string("\rh\rm\r0\r1\r8\r\n\0", 13);
    h.receive(listing);
    const size_t sent = h.net.udpSent.size();
    EXPECT_TRUE(h.session.ping().holding());
    tickAt(h.clock.t + 100);
    EXPECT_EQ(h.net.udpSent.size(), sent + 1);
    EXPECT_FALSE(h.session.ping().holding());
}

// A master that names one address many times, or addresses of no single host, cannot aim the
// pings: one datagram to the address, whose answer reaches each of its records; none to the
// others, which stay unanswered. Every record stays in the list.
TEST_F(ConnectionTest, RecordsOfOneAddressShareOneProbeAndItsAnswer) {
    h.connect();
    std::string listing;
    for (int i = 0; i < 100; ++i)
        listing += record("10.0.0.7") + record("0.0.0.0");
    listing += record("224.0.0.1") + record("255.255.255.255") + record("10.0.0.8");
    h.receive(listing);
    h.completeListing();
    ASSERT_EQ(h.state.list.servs().size(), 203u);
    std::vector<std::string> probed;
    for (const auto& d : h.net.udpSent)
        probed.push_back(d.address);
    EXPECT_EQ(probed, (std::vector<std::string>{"10.0.0.7", "10.0.0.8"}));

    h.clock.advance(60);
    const int draws = h.fakes.list.draws;
    for (int i = 0; i < 2; ++i) { // the second answer counts for nothing
        h.net.udpIn.push_back({"10.0.0.7", "pong", kMasterPort});
        h.conn.appMessage(WM_UDPSOCK, SocketEvent{kFdRead, 0});
    }
    EXPECT_EQ(h.fakes.list.draws, draws + 1);
    for (const Server& s : h.state.list.servs())
        ASSERT_EQ(s.ping, s.ip == "10.0.0.7" ? 30 : -1) << s.ip;
    EXPECT_EQ(h.session.ping().unanswered(), 1u); // 10.0.0.8

    h.receive(record("10.0.0.7")); // late in the listing: the answer is there already
    EXPECT_EQ(h.state.list.servs().back().ping, 30);
    EXPECT_EQ(h.net.udpSent.size(), 2u);
}

// After 25 days of uptime the counter is past 2^31: start-up's 0 still counts as past.
TEST_F(ConnectionTest, StartUpsZeroIsPastOnAMachineUpForWeeks) {
    h.clock.t = 0x90000000u;
    h.startUp();
    h.state.settings.refreshRate = 30;
    h.tcp(kFdConnect);
    h.receive(std::string("V076\n\0", 6));
    h.completeListing();
    tickAt(h.clock.t + 1000);
    EXPECT_EQ(sent("?G\r\n"), 2);
}

TEST_F(ConnectionTest, TracesOfTheConnectionGoOutOnceTheMonitorAnswered) {
    h.startUp();
    monitorAnswers(h);
    EXPECT_TRUE(h.debug.tracing());
    h.net.debugSent.clear();
    h.conn.connectToMaster();
    h.tcp(kFdConnect);
    h.receive(std::string("V076\n\0", 6));
    ASSERT_GE(h.net.debugSent.size(), 3u);
    EXPECT_EQ(h.net.debugSent[0], "Connecting to RUDedoda");
    EXPECT_EQ(h.net.debugSent[1], "Revodu message recieved.. processing");
    EXPECT_EQ(h.net.debugSent[2], "  NFK Version recieved");
}

TEST_F(ConnectionTest, EventsThatAreNotForAHandlerChangeNothing) {
    h.connect();
    Server listed;
    listed.ip = "10.0.0.1";
    h.state.list.append(listed);
    h.net.udpIn.push_back({"10.0.0.1", "x", kMasterPort});
    h.net.debugIn.push_back({"127.0.0.1", "\x02", kMonitorPort});
    size_t from = h.fakes.log.calls.size();
    auto sentBefore = h.net.tcpSent;
    h.conn.appMessage(WM_UDPSOCK, SocketEvent{kFdRead, 10054});
    h.conn.appMessage(WM_UDPSOCK, SocketEvent{kFdClose, 0});
    h.conn.appMessage(WM_DEBUGSOCK, SocketEvent{kFdRead, 1});
    h.conn.appMessage(WM_TCPSOCK, SocketEvent{SocketEventCode(8), 0});
    h.conn.appMessage(SocketMessage(WM_TCPSOCK + 2), SocketEvent{kFdRead, 0});
    h.conn.appMessage(SocketMessage(0), SocketEvent{SocketEventCode(0xFFFF), 0xFFFF});
    EXPECT_TRUE(since(from).empty());
    EXPECT_EQ(h.net.tcpSent, sentBefore);
    EXPECT_EQ(h.state.list.servs()[0].ping, -1);
    EXPECT_FALSE(h.debug.tracing());
    EXPECT_EQ(h.net.udpIn.size(), 1u);
}

// A box shown by a handler inside processMessage lets events run: the master's wait.
TEST_F(ConnectionTest, MasterEventsDuringAHandlersBoxWaitForProcessMessage) {
    h.connect();
    h.fakes.output.logs = true;
    h.fakes.output.onAppendServerLog = [&] {
        const Server& s = h.fakes.output.logged.back();
        if (s.ip != "10.0.0.1") return;
        h.receive(record("10.0.0.3")); // the box's event loop handles the next read
        h.tcp(kFdClose);
    };
    h.receive(record("10.0.0.1") + record("10.0.0.2"));
    std::vector<std::string> seen;
    for (const auto& line : h.fakes.log.calls)
        if (line.starts_with("AppendServerLog") || line.starts_with("pauseReads") ||
            line.starts_with("setCaption"))
            seen.push_back(line);
    EXPECT_EQ(seen,
              (std::vector<std::string>{"AppendServerLog:10.0.0.1", "pauseReads:1690:1",
                                        "AppendServerLog:10.0.0.2", "pauseReads:1690:0",
                                        "AppendServerLog:10.0.0.3", "setCaption:Disconnected"}));
    std::vector<std::string> probed;
    for (const auto& d : h.net.udpSent)
        probed.push_back(d.address);
    EXPECT_EQ(probed, (std::vector<std::string>{"10.0.0.1", "10.0.0.2", "10.0.0.3"}));
    EXPECT_EQ(h.yield.yields, 3); // the version, and one per read
}

// Reads that keep arriving while waiting events run are taken one after another, not
// nested: the stack stays flat however long the master goes on.
TEST_F(ConnectionTest, AFloodingMasterIsReadInTurnWithoutNesting) {
    h.connect();
    int depth = 0, deepest = 0, reads = 0;
    h.yield.onYield = [&] {
        deepest = std::max(deepest, ++depth);
        if (++reads <= 2000) {
            for (int i = 0; i < 5; ++i)
                h.net.tcpIn.push_back(record("10.0.7." + std::to_string(i)));
            for (int i = 0; i < 50; ++i)
                h.tcp(kFdRead); // level-triggered readiness
        }
        --depth;
    };
    h.receive(std::string("K\n\0", 3));
    EXPECT_EQ(deepest, 1);
    EXPECT_EQ(h.fakes.log.count("pauseReads:1690:1"), 2000u);
    EXPECT_EQ(h.fakes.log.count("pauseReads:1690:0"), 2000u);
    // One queued read per turn: what it did not take stays waiting for the next readiness.
    EXPECT_EQ(h.state.list.servs().size(), 2000u);
    EXPECT_EQ(h.net.tcpIn.size(), 4u * 2000u);
}

} // namespace
