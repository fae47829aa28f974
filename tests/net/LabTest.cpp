// The lab tools, run as built, spoken to through the socket layer.
#include "platform/posix/PollLoop.h"
#include "tests/support/LabProcess.h"
#include "tests/support/NetTestKit.h"
#include <cstdio>
#include <fstream>
#include <memory>
#include <set>

namespace vandrel::test {
namespace {

using namespace std::string_literals;

// The master's stream cut at every LF NUL.
std::vector<std::string> messages(const std::string& stream) {
    std::vector<std::string> out;
    // The search string needs its `s` suffix: as a plain literal it would end at the NUL and match
    // a bare LF. Each piece keeps its two-byte terminator, and bytes after the last terminator are
    // left out, so an unfinished message is not counted.
    for (size_t start = 0, end; (end = stream.find("\n\0"s, start)) != std::string::npos;
         start = end + 2)
        out.push_back(stream.substr(start, end + 2 - start));
    return out;
}

bool endsWith(const std::string& s, const std::string& end) {
    // The size check comes first because the subtraction is unsigned and would wrap for a string
    // shorter than `end`.
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

const std::string kEnd = "E\n\0"s;

class LabTest : public ::testing::Test {
  protected:
    void SetUp() override {
        loop.setSink(&rec);
        base = openOnFreePorts(net);
    }
    // Gives up at the limit and returns false, so callers wrap it in ASSERT_TRUE.
    bool await(const std::function<bool()>& done) { return loop.runUntil(done, 30000); }

    // Starts the master on ports the system chooses and waits until it is ready.
    void startMaster(std::vector<std::string> args) {
        // Port 0 lets the system pick a free port, so the real numbers have to be read back from
        // what the master prints.
        args.insert(args.end(), {"--listen", "127.0.0.1:0", "--probe-port", "0"});
        master = std::make_unique<LabProcess>(loop, VANDREL_MASTER_BIN, args);
        ASSERT_EQ(master->awaitLine("ready"), "") << master->errors();
        std::string listening;
        ASSERT_TRUE(master->find("listening 127.0.0.1:", listening));
        masterPort = uint16_t(std::stoi(listening));
        std::string probe;
        ASSERT_TRUE(master->find("probe-port ", probe));
        probePort = uint16_t(std::stoi(probe));
    }

    void connect() {
        // The index of the next event: the check below then proves that the first thing reported
        // after the call is a connect with error 0. The wait counts connects over the whole
        // record, so a test that connects again must clear `rec.events` first.
        size_t seen = rec.events.size();
        net.tcpConnect(masterPort, "127.0.0.1");
        ASSERT_TRUE(await([&] { return rec.count(WM_TCPSOCK, kFdConnect) > 0; }));
        EXPECT_EQ(rec.events.at(seen), (Event{WM_TCPSOCK, kFdConnect, 0}));
    }

    // Sends a request and waits until what has been received ends with `end`.
    void request(const std::string& line, const std::string& end) {
        // The wait looks at everything received so far. If an earlier reply with the same ending
        // is still in `tcpData`, it is satisfied at once, so clear the data before repeating a
        // request.
        net.tcpSend(line);
        ASSERT_TRUE(await([&] { return endsWith(rec.tcpData, end); })) << rec.tcpData;
    }

    // Declaration order matters: `net` is built from `loop` and `rec` from `net`, and destruction
    // runs in reverse, so the master process object goes before the loop it was given.
    PollLoop loop;
    NetTcp net{loop};
    Recorder rec{net};
    uint16_t base = 0;
    std::unique_ptr<LabProcess> master;
    uint16_t masterPort = 0;
    uint16_t probePort = 0;
};

TEST_F(LabTest, SampleServersAreListedAndAnswerTheirProbes) {
    startMaster({"--servers", VANDREL_SAMPLE_SERVERS});
    connect();
    request("?V\r\n", "V076\n\0"s);
    EXPECT_EQ(rec.tcpData, "V076\n\0"s);
    // Drops the version reply, so that the first message below is the first server record.
    rec.tcpData.clear();
    request("?G\r\n", kEnd);

    std::vector<std::string> m = messages(rec.tcpData);
    // Twelve server records and the end message.
    ASSERT_EQ(m.size(), 13u);
    EXPECT_EQ(m[0], "L127.0.0.2\r^1Red ^7Arena\rdm2\r0\r3\r8\r\n\0"s);
    EXPECT_EQ(m[8], "L127.0.0.10\r^1\xD0\xF3\xF1\xF1\xEA\xE8\xE9 ^7\xF1\xE5\xF0\xE2\xE5\xF0"
                    "\rrail1\r4\r5\r8\r\n\0"s)
        << "the Cyrillic name in code page 1251";
    EXPECT_EQ(m.back(), kEnd);

    std::set<std::string> answering;
    // Stops before the last message, which is the end mark and holds no address.
    for (size_t i = 0; i + 1 < m.size(); ++i) {
        std::string ip = m[i].substr(1, m[i].find('\r') - 1);
        net.udpSendTo(ip, kProbe, probePort);
        if (ip != "127.0.0.9") answering.insert(ip); // the silent one
    }
    // This counts datagrams, not senders. The comparison of the two sets below catches one server
    // answering twice in place of another.
    ASSERT_TRUE(await([&] { return rec.datagrams.size() == answering.size(); }));
    std::set<std::string> answered;
    for (const Datagram& d : rec.datagrams) {
        EXPECT_TRUE(d.ok);
        EXPECT_EQ(d.port, probePort);
        answered.insert(d.address);
    }
    EXPECT_EQ(answered, answering);

    rec.tcpData.clear();
    request("?K\r\n", "K\n\0"s);
    net.tcpSend("?X127.0.0.3\r\n");
    // The invite is confirmed by the master's own output, not by a reply on the stream. The
    // leading space makes the whole address match, not just the tail of a longer one.
    EXPECT_TRUE(endsWith(master->awaitLine("invite "), " 127.0.0.3"));
}

TEST_F(LabTest, ChunkedRepliesAndSplitRequestsKeepTheStream) {
    startMaster({"--servers", VANDREL_SAMPLE_SERVERS, "--chunk", "random"});
    connect();
    net.tcpSend("?G\r\n?V"); // the second request is completed later
    // Waiting for a first read ensures the master has already taken in the unfinished "?V" or at
    // least begun its replies before the CR LF is sent; sent back to back, the two parts could
    // arrive as one.
    ASSERT_TRUE(await([&] { return rec.tcpReads > 0; }));
    net.tcpSend("\r\n");
    ASSERT_TRUE(await([&] { return endsWith(rec.tcpData, "V076\n\0"s); }));
    EXPECT_GT(rec.tcpReads, 1) << "the replies came in pieces";
    std::vector<std::string> m = messages(rec.tcpData);
    // Twelve records, the end message, then the version reply, in the order of the requests.
    ASSERT_EQ(m.size(), 14u);
    for (size_t i = 0; i < 12; ++i)
        EXPECT_EQ(m[i][0], 'L') << i;
    EXPECT_EQ(m[12], kEnd);
}

TEST_F(LabTest, MasterClosesAfterTheListingAndServesTheReconnect) {
    startMaster({"--count", "3", "--close-after-list"});
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Without this, the second round would be satisfied by the first round's connect and close
        // events.
        rec.events.clear();
        rec.tcpData.clear();
        connect();
        net.tcpSend("?G\r\n");
        ASSERT_TRUE(await([&] { return rec.count(WM_TCPSOCK, kFdClose) == 1; }));
        // The three generated servers and the end message.
        EXPECT_EQ(messages(rec.tcpData).size(), 4u);
        EXPECT_TRUE(endsWith(rec.tcpData, kEnd));
        net.netDone();
        // A new local port: the master's side of the old connection sits in TIME_WAIT.
        openOnFreePorts(net);
    }
}

// A test changes the servers between two listings; a file it broke keeps the last ones.
TEST_F(LabTest, RereadListsTheServersFileAsItIsAtEachListing) {
    const std::string path = testing::TempDir() + "reread-" + std::to_string(::getpid());
    // The temporary stream truncates the file and closes it at the end of the statement, so the
    // new text is on disk before the next listing is requested.
    const auto write = [&](const std::string& text) { std::ofstream(path) << text; };
    write("127.0.4.1\tOne\tdm2\t0\t0\t8\t5\n");
    startMaster({"--servers", path, "--reread"});
    connect();
    const auto listing = [&] {
        rec.tcpData.clear();
        request("?G\r\n", kEnd);
        return messages(rec.tcpData).front();
    };
    EXPECT_EQ(listing(), "L127.0.4.1\rOne\rdm2\r0\r0\r8\r\n\0"s);
    // Only the fifth field, the players, changes from 0 to 2; it shows up as the fifth field of
    // the record too.
    write("127.0.4.1\tOne\tdm2\t0\t2\t8\t5\n");
    EXPECT_EQ(listing(), "L127.0.4.1\rOne\rdm2\r0\r2\r8\r\n\0"s);
    write("not a server line\n");
    EXPECT_EQ(listing(), "L127.0.4.1\rOne\rdm2\r0\r2\r8\r\n\0"s);
    EXPECT_NE(master->awaitLine("reread failed "), "");
    std::remove(path.c_str());
}

TEST_F(LabTest, RefusingMasterGivesARefusedAttempt) {
    // The temporary is gone at the end of this statement and only its port number is kept, for the
    // master to be started on.
    uint16_t port = LoopbackSocket(SOCK_STREAM).port;
    master = std::make_unique<LabProcess>(
        loop, VANDREL_MASTER_BIN,
        std::vector<std::string>{"--refuse", "--listen", "127.0.0.1:" + std::to_string(port)});
    ASSERT_EQ(master->awaitLine("ready"), "");
    net.tcpConnect(port, "127.0.0.1");
    ASSERT_TRUE(await([&] { return rec.count(WM_TCPSOCK, kFdConnect) > 0; }));
    // 10061 is Winsock's WSAECONNREFUSED, delivered as the error of the connect event.
    EXPECT_EQ(rec.events.front(), (Event{WM_TCPSOCK, kFdConnect, 10061}));
}

// Bad input gives a message naming what is wrong and a failing exit code.
TEST(LabMaster, RejectsBadServerFilesAndOptions) {
    const struct {
        std::string file;
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {"# fine\n127.0.0.2\tA\tdm2\t0\t1\t2\t5\n127.0.0.3\tB\tdm2\t0\t1\t2\n",
         {},
         "line 3: expected 7 tab-separated fields, found 6"},
        {"localhost\tA\tdm2\t0\t1\t2\t5\n", {}, "line 1: bad address 'localhost'"},
        {"\n\n127.0.0.2\tA\tdm2\t00\t1\t2\t5\n", {}, "line 3: type must be one character"},
        {"127.0.0.2\tA\tdm2\t0\t12\t16\t5\n", {}, "line 1: players must be one character"},
        {"127.0.0.2\tA\tdm2\t0\t1\t2\tsoon\n", {}, "line 1: delay must be milliseconds"},
        {"", {"--chunk", "0"}, "--chunk needs a size"},
        {"", {"--listen", "nowhere"}, "--listen needs ADDR:PORT"},
        {"", {"--refuse", "--ignore"}, "exclude each other"},
        {"", {"--bogus"}, "unknown option --bogus"},
    };
    std::string path = ::testing::TempDir() + "servers-" + std::to_string(getpid()) + ".txt";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // Each case overwrites the same file. The option cases leave it empty, so the message they
        // expect is about the option.
        std::ofstream(path, std::ios::binary) << c.file;
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--servers", path});
        PollLoop loop;
        LabProcess tool(loop, VANDREL_MASTER_BIN, args);
        EXPECT_NE(tool.exitCode(), 0);
        EXPECT_NE(tool.errors().find(c.message), std::string::npos) << tool.errors();
        // A rejected start prints nothing on standard output, not even the "ready" line that other
        // tests wait for.
        EXPECT_TRUE(tool.lines.empty());
    }
    std::remove(path.c_str());
    PollLoop loop;
    // The file has just been removed, so the same path now serves as the unreadable one.
    LabProcess missing(loop, VANDREL_MASTER_BIN, {"--servers", path});
    EXPECT_EQ(missing.exitCode(), 1);
    EXPECT_NE(missing.errors().find(path + ": cannot read"), std::string::npos);
}

TEST(LabMonitor, AnswersTheHelloAndPrintsTraces) {
    PollLoop loop;
    LabProcess monitor(loop, VANDREL_MONITOR_BIN, {"--listen", "127.0.0.1:0"});
    ASSERT_EQ(monitor.awaitLine("ready"), "") << monitor.errors();
    std::string listening;
    ASSERT_TRUE(monitor.find("listening 127.0.0.1:", listening));
    // The monitor's port is known only once it has printed it, so the socket layer is built after
    // that line is read.
    NetTcp net{loop, NetConfig{kMasterHost, "127.0.0.1", uint16_t(std::stoi(listening))}};
    Recorder rec{net};
    loop.setSink(&rec);
    openOnFreePorts(net);
    net.debugInit();
    net.debugSend("\x01");
    ASSERT_TRUE(loop.runUntil([&] { return rec.debugDatagrams.size() == 1; }, 30000));
    EXPECT_EQ(rec.debugDatagrams[0].data, "\x02");
    EXPECT_EQ(rec.debugDatagrams[0].port, uint16_t(std::stoi(listening)));

    net.debugSend("Check complete 12 servers");
    loop.runUntil([&] { return monitor.lines.size() >= 4; }, 30000);
    // The two start-up lines, "listening" and "ready", come first; the hello is then at index 2
    // and the trace at index 3.
    ASSERT_EQ(monitor.lines.size(), 4u);
    EXPECT_NE(monitor.lines[2].find("hello from 127.0.0.1:"), std::string::npos);
    EXPECT_TRUE(endsWith(monitor.lines[3], " Check complete 12 servers")) << monitor.lines[3];
}

} // namespace
} // namespace vandrel::test
