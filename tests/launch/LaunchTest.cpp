/*
 * Plays presses that start the game or copy a server's line against fakes for the clock, sockets,
 * launcher, window finder, Wine and status bar, while the game's folder and the spectator script
 * are real files. Sends, starts and messages go into one log, so its order can be checked. A
 * started game counts as running for a while, which is why several tests clear launcher.alive
 * between two starts. The last tests check the address and command line helpers by tables of
 * cases.
 */
#include "settings/SettingsStore.h"
#include "tests/support/FakeClock.h"
#include "tests/support/LaunchFakes.h"
#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>

using namespace vandrel;
using namespace vandrel::test;
namespace fs = std::filesystem;

namespace {

// Read as binary so that the script's \r\n endings are compared byte for byte; a file that cannot
// be opened reads as an empty string.
std::string readFile(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// The colour codes in the hostname are there to be stripped: a copied line shows RedBase. A ping
// of -1 means none, and the copied line then ends at the address, while a ping of 0 is printed.
Server row(const std::string& ip, int32_t ping = -1) {
    Server s;
    s.ip = ip;
    s.hostname = "^1Red^7Base";
    s.map = "dm2";
    s.type = "DM";
    s.load = "3/8";
    s.ping = ping;
    return s;
}

// Every test gets its own folder with an nfk.exe and one selected row, so a press starts the game
// unless the test spoils something. basenfk is made here because a launch does not create it. The
// rig is a base class, so its fakes exist before the constructor fills in the state.
class LaunchTest : public ::testing::Test, public LaunchRig {
  protected:
    LaunchTest() {
        fs::create_directories(dir.path / "basenfk");
        std::ofstream(dir.path / "nfk.exe") << "MZ";
        state.settings.nfkPath = (dir.path / "nfk.exe").string();
        test::showRecords(state.list, {row("10.0.0.5", 45)});
        state.list.select(0);
    }
    fs::path script() const { return dir.path / "basenfk" / "nvdtemp.cfg"; }

    TempDir dir;
};

TEST_F(LaunchTest, PlayerLaunchStartsTheGameInItsFolder) {
    state.settings.cmdLine = "+name \"Big Boss\" +set fps 125";
    launch.connectToServer(false);
    ASSERT_EQ(launcher.starts.size(), 1u);
    const auto& s = launcher.starts[0];
    EXPECT_EQ(s.program, state.settings.nfkPath);
    // cmdLine is split first, its quotes making Big Boss one argument, and the connect pair goes
    // after it.
    EXPECT_EQ(s.args, (std::vector<std::string>{"+name", "Big Boss", "+set", "fps", "125",
                                                "+connect", "10.0.0.5"}));
    EXPECT_EQ(s.folder, dir.path.string() + "/");
    EXPECT_FALSE(fs::exists(script()));
    EXPECT_EQ(finder.lastCaption, "Need For Kill");
    EXPECT_EQ(finder.lastExecutable, state.settings.nfkPath);
    // Right after the start the game has no window yet: no notice.
    EXPECT_EQ(status.panel0, "IP address:");
    EXPECT_TRUE(status.memoVisible);
}

TEST_F(LaunchTest, SpectatorLaunchWritesTheScriptAndAPlayerLaunchLeavesIt) {
    launch.connectToServer(true);
    EXPECT_EQ(readFile(script()), "spectator 1\r\necho spect is on\r\n");
    ASSERT_EQ(launcher.starts.size(), 1u);
    EXPECT_EQ(launcher.starts[0].args,
              (std::vector<std::string>{"+connect", "10.0.0.5", "+exec", "nvdtemp"}));

    // A second spectator launch truncates: the file is the same two lines, not four.
    launcher.alive = false;
    launch.connectToServer(true);
    EXPECT_EQ(readFile(script()), "spectator 1\r\necho spect is on\r\n");

    // The last game must have ended, or this press would be taken for a second one while the game
    // is still starting.
    launcher.alive = false;
    launch.connectToServer(false);
    EXPECT_TRUE(fs::exists(script()));
    EXPECT_EQ(launcher.starts.back().args, (std::vector<std::string>{"+connect", "10.0.0.5"}));
}

TEST_F(LaunchTest, InviteGoesOutBeforeTheScriptAndTheStart) {
    state.settings.allowInvite = true;
    // Both flags start at the value that fails, so a probe that is never called cannot pass the
    // test.
    bool scriptAtInvite = true, scriptAtStart = false;
    struct Probe : FakeSockets {
        using FakeSockets::FakeSockets;
        bool tcpSend(const std::string& b) override {
            *seen = fs::exists(path);
            return FakeSockets::tcpSend(b);
        }
        fs::path path;
        bool* seen = nullptr;
    } probe(log);
    probe.path = script();
    probe.seen = &scriptAtInvite;
    struct StartProbe : FakeLauncher {
        using FakeLauncher::FakeLauncher;
        std::optional<int64_t> startDetached(const std::string& p,
                                             const std::vector<std::string>& a,
                                             const std::string& f) override {
            *seen = fs::exists(path);
            return FakeLauncher::startDetached(p, a, f);
        }
        fs::path path;
        bool* seen = nullptr;
    } startProbe(log);
    startProbe.path = script();
    startProbe.seen = &scriptAtStart;
    Launch l{{state, clock, probe, startProbe, finder, clipboard, messages, status, paths}};

    l.connectToServer(true);
    EXPECT_EQ(log, (Log{"send ?X10.0.0.5\r\n", "start"}));
    EXPECT_FALSE(scriptAtInvite);
    EXPECT_TRUE(scriptAtStart);
}

TEST_F(LaunchTest, InviteOnlyWhenAllowInviteIsOne) {
    // A stored 2 must read as off: being nonzero is not enough to turn the invite on.
    for (uint8_t allow : {0, 2}) {
        log.clear();
        state.settings.allowInvite = storedFlag(allow);
        launcher.alive = false;
        launch.connectToServer(false);
        EXPECT_EQ(log, (Log{"start"})) << int(allow);
    }
}

TEST_F(LaunchTest, RefusedLaunchesSendWriteAndStartNothing) {
    struct Case {
        const char* what;
        int32_t sel;
        std::string nfkPath;
        std::string ip;
        int finderCalls; // the checks before the finder stop it from being asked
    };
    const std::string path = state.settings.nfkPath;
    // A press first asks the finder whether the game runs. Without a usable row it ends there, so
    // the count is 1; with a row whose address is refused the finder is still asked a second time.
    // The invite and the spectator script are both switched on, so that a check made too late
    // would show in the log or on disk.
    const Case cases[] = {
        {"no selection", -1, path, "10.0.0.5", 1},
        {"selection past the rows", 1, path, "10.0.0.5", 1},
        {"negative selection", -5, path, "10.0.0.5", 1},
        {"address with port", 0, path, "10.0.0.5:29991", 2},
        {"address with blank", 0, path, "10.0.0.5 +exec evil", 2},
        {"shell characters", 0, path, "1.2.3.4;rm", 2},
        {"five groups", 0, path, "1.2.3.4.5", 2},
    };
    state.settings.allowInvite = true;
    for (const auto& c : cases) {
        log.clear();
        finder.calls = 0;
        state.list.select(c.sel);
        state.settings.nfkPath = c.nfkPath;
        test::showRecords(state.list, {row(c.ip)});
        launch.connectToServer(true);
        EXPECT_TRUE(log.empty()) << c.what;
        EXPECT_EQ(finder.calls, c.finderCalls) << c.what;
        EXPECT_FALSE(fs::exists(script())) << c.what;
        EXPECT_EQ(status.panel0, "IP address:") << c.what;
    }
}

TEST_F(LaunchTest, APressWithNoGameSetSaysWhereToSetIt) {
    const std::string notSet = "NFK is not set: choose the game in SETUP, tab \"Fight\"";
    state.settings.allowInvite = true;
    state.settings.nfkPath.clear();
    // The second address would itself be refused, so this also shows that the missing path is
    // reported before the address is judged.
    for (const char* ip : {"10.0.0.5", "10.0.0.5:29991"}) {
        test::showRecords(state.list, {row(ip)});
        // Moving the clock tells a renewed notice from the first one still standing: the second
        // must end 700 ms later.
        clock.advance(700);
        launch.connectToServer(true);
        EXPECT_TRUE(log.empty()) << ip; // no invite, no script, no start
        EXPECT_FALSE(fs::exists(script()));
        EXPECT_EQ(status.panel0, notSet);
        EXPECT_FALSE(status.memoVisible);
        EXPECT_EQ(launch.noticeEndsAt(), clock.t + 5000);
    }
    // Without a selection there is nothing to start, and nothing to say.
    LaunchRig rig;
    rig.launch.connectToServer(false);
    EXPECT_EQ(rig.status.panel0, "IP address:");
}

TEST_F(LaunchTest, RunningGameShowsTheNoticeForFiveSeconds) {
    state.settings.allowInvite = true;
    finder.running = true;
    launch.connectToServer(true);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(fs::exists(script()));
    EXPECT_EQ(status.panel0, "NFK is already running");
    EXPECT_FALSE(status.memoVisible);
    EXPECT_EQ(launch.noticeEndsAt(), clock.t + 5000);

    // Also without a selection: the notice is the one thing that still runs.
    state.list.deselect();
    // A press 700 ms into the notice gives it five full seconds again, so its end moves from t +
    // 5000 to t + 5700.
    clock.advance(700);
    launch.connectToServer(false);
    EXPECT_EQ(launch.noticeEndsAt(), clock.t + 5000);
}

// Before its window appears, the finder cannot tell that the game was started. It counts as
// running while its process lives and less than kStartingMs has passed: at kStartingMs - 1 a press
// is refused, at kStartingMs it starts the game again.
TEST_F(LaunchTest, AGameStartingCountsAsRunningUntilItsWindowOrItsEnd) {
    struct Case {
        const char* what;
        std::function<void(LaunchRig&)> after; // what happens after the first start
        uint32_t pressAt;                      // ms after the first start
        bool startsAgain;
    };
    const Case cases[] = {
        {"second press while the window is slow", [](LaunchRig&) {}, 300, false},
        {"still slow near the bound", [](LaunchRig&) {}, kStartingMs - 1, false},
        {"no window within the bound", [](LaunchRig&) {}, kStartingMs, true},
        {"the process ended", [](LaunchRig& r) { r.launcher.alive = false; }, 300, true},
        {"the start failed", [](LaunchRig& r) { r.launcher.failing = true; }, 300, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LaunchRig rig;
        rig.state = state;
        rig.launcher.failing = false;
        rig.launcher.alive = false;
        // Run before the start for the failing case, whose flag must be set when the start is
        // tried, and again after it for the ended one, because a start brings the fake process
        // back to life.
        c.after(rig);
        rig.launch.connectToServer(false);
        c.after(rig);                                // e.g. the game ends right after its start
        EXPECT_EQ(rig.status.panel0, "IP address:"); // no notice for the game just started
        rig.clock.advance(c.pressAt);
        rig.launch.connectToServer(true);
        // The fake lists failed starts too, so the failing case also reaches two.
        EXPECT_EQ(rig.launcher.starts.size(), c.startsAgain ? 2u : 1u);
        EXPECT_EQ(rig.status.panel0, c.startsAgain ? "IP address:" : "NFK is already running");
    }

    // Once the window has appeared, it alone tells: closed within the bound, a press starts.
    launch.connectToServer(false);
    // The press at 900 ms sees the window, which ends the starting state. At 1000 ms the window is
    // gone and, though the fake process still lives, the press starts a second game.
    clock.advance(900);
    finder.running = true;
    launch.connectToServer(false);
    EXPECT_EQ(status.panel0, "NFK is already running");
    finder.running = false;
    clock.advance(100);
    launch.connectToServer(false);
    EXPECT_EQ(launcher.starts.size(), 2u);
}

TEST_F(LaunchTest, AGameNotFoundAtItsPathIsSaidInTheStatusBar) {
    fs::create_directories(dir.path / "c" / "Games" / "NFK" / "basenfk");
    std::ofstream(dir.path / "c" / "Games" / "NFK" / "nfk.exe") << "MZ";
    struct Case {
        std::string nfkPath;
        std::string started; // empty: not found
        size_t wineCalls;
    };
    const std::string here = dir.path.string();
    // Wine is asked once over the two presses because its answer for a path is kept, a failed one
    // included; paths not in Windows form never reach it. The path must also lead to a file, and
    // the notice shows it as it stands in the settings, not as mapped.
    const Case cases[] = {
        {"C:\\Games\\NFK\\nfk.exe", here + "/c/Games/NFK/nfk.exe", 1},
        {"c:\\Games\\NFK\\nfk.exe", here + "/c/Games/NFK/nfk.exe", 1},
        {"C:\\Games\\NFK\\missing.exe", "", 1}, // mapped, but no such file
        {"D:\\NFK\\nfk.exe", "", 1},            // a drive Wine does not map
        {here + "/c/Games/NFK/nfk.exe", here + "/c/Games/NFK/nfk.exe", 0},
        {here + "/missing.exe", "", 0},
        {here + "/c/Games/NFK", "", 0}, // a folder is not the game
    };
    wine.drive = here + "/c";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nfkPath);
        LaunchRig rig;
        rig.state = state;
        rig.wine.drive = wine.drive;
        rig.state.settings.nfkPath = c.nfkPath;
        rig.state.settings.allowInvite = true;
        rig.launch.connectToServer(true);
        rig.wine.answer(); // the start goes on with Wine's answer
        rig.launcher.alive = false;
        rig.launch.connectToServer(true); // asks Wine once per path
        EXPECT_EQ(rig.wine.asked.size(), c.wineCalls);
        if (c.started.empty()) {
            EXPECT_TRUE(rig.log.empty()); // no invite, no script, no start
            EXPECT_EQ(rig.status.panel0, "NFK was not found at " + c.nfkPath);
            EXPECT_FALSE(rig.status.memoVisible);
            EXPECT_EQ(rig.launch.noticeEndsAt(), rig.clock.t + 5000);
        } else {
            ASSERT_EQ(rig.launcher.starts.size(), 2u);
            EXPECT_EQ(rig.launcher.starts[0].program, c.started);
            EXPECT_EQ(rig.launcher.starts[0].folder, here + "/c/Games/NFK/");
            EXPECT_EQ(rig.status.panel0, "IP address:");
        }
    }
    // The script beside the mapped game goes at the close, without asking Wine again.
    EXPECT_TRUE(fs::exists(dir.path / "c" / "Games" / "NFK" / "basenfk" / "nvdtemp.cfg"));
    LaunchRig rig;
    rig.state.settings.nfkPath = "C:\\Games\\NFK\\nfk.exe";
    rig.launch.deleteSpectatorScript(); // never mapped in this run: left alone
    EXPECT_TRUE(rig.wine.asked.empty());
    EXPECT_TRUE(fs::exists(dir.path / "c" / "Games" / "NFK" / "basenfk" / "nvdtemp.cfg"));
    rig.wine.drive = wine.drive;
    // The list brings the selected row. This player launch writes no script, but it gets the path
    // mapped, and through that mapping the script left by the loop is found and deleted.
    rig.state.list = state.list;
    rig.launch.connectToServer(false);
    rig.wine.answer();
    rig.launch.deleteSpectatorScript();
    EXPECT_FALSE(fs::exists(dir.path / "c" / "Games" / "NFK" / "basenfk" / "nvdtemp.cfg"));
}

// Wine may take seconds to map the game's path: the press returns at once and the game starts
// with the answer, on the server that was pressed for.
TEST_F(LaunchTest, AStartWaitsForWinesAnswerAndCountsAsStartingMeanwhile) {
    fs::create_directories(dir.path / "c" / "Games" / "NFK" / "basenfk");
    std::ofstream(dir.path / "c" / "Games" / "NFK" / "nfk.exe") << "MZ";
    wine.drive = dir.path.string() + "/c";
    state.settings.nfkPath = "C:\\Games\\NFK\\nfk.exe";
    state.settings.allowInvite = true;
    launch.connectToServer(true);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(status.panel0, "IP address:");
    launch.connectToServer(false); // a second press meanwhile starts nothing more
    EXPECT_EQ(status.panel0, "NFK is already running");
    test::showRecords(state.list, {row("10.0.0.9")}); // a listing came meanwhile
    EXPECT_EQ(wine.asked.size(), 1u);

    wine.answer();
    EXPECT_EQ(log, (Log{"send ?X10.0.0.5\r\n", "start"}));
    EXPECT_EQ(launcher.starts[0].program, dir.path.string() + "/c/Games/NFK/nfk.exe");
    EXPECT_EQ(launcher.starts[0].args,
              (std::vector<std::string>{"+connect", "10.0.0.5", "+exec", "nvdtemp"}));
    EXPECT_TRUE(fs::exists(dir.path / "c" / "Games" / "NFK" / "basenfk" / "nvdtemp.cfg"));
}

TEST_F(LaunchTest, AStartThatWaitedForWineSaysWhyItDoesNotGoOn) {
    const std::string here = dir.path.string();
    wine.drive = here;
    // meanwhile runs between the press and Wine's answer, after which the launch looks again: a
    // game found running stops it, and the path is read from the settings anew. In the last case
    // D: cannot be mapped, yet the path set since then starts.
    struct Case {
        const char* what;
        std::string nfkPath;
        std::function<void(LaunchRig&)> meanwhile;
        std::vector<std::string> started;
        std::string panel0;
    };
    const Case cases[] = {
        {"mapped", "C:\\nfk.exe", nullptr, {here + "/nfk.exe"}, "IP address:"},
        {"a drive Wine does not map",
         "D:\\nfk.exe",
         nullptr,
         {},
         "NFK was not found at D:\\nfk.exe"},
        {"started by other means",
         "C:\\nfk.exe",
         [](LaunchRig& r) { r.finder.running = true; },
         {},
         "NFK is already running"},
        {"a path changed in Setup",
         "D:\\nfk.exe",
         [&](LaunchRig& r) { r.state.settings.nfkPath = here + "/nfk.exe"; },
         {here + "/nfk.exe"},
         "IP address:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LaunchRig rig;
        rig.state = state;
        rig.wine.drive = wine.drive;
        rig.state.settings.nfkPath = c.nfkPath;
        rig.launch.connectToServer(false);
        ASSERT_EQ(rig.wine.waiting.size(), 1u);
        // Two of the cases pass nullptr, and calling an empty std::function throws.
        if (c.meanwhile) c.meanwhile(rig);
        rig.wine.answer();
        std::vector<std::string> started;
        for (const auto& s : rig.launcher.starts)
            started.push_back(s.program);
        EXPECT_EQ(started, c.started);
        EXPECT_EQ(rig.status.panel0, c.panel0);
    }
}

TEST(LaunchNotice, TheAddressBoxComesBackWhenItsTimeHasCome) {
    LaunchRig rig;
    rig.status.memoVisible = false; // start-up leaves it hidden
    rig.launch.tick();              // start-up's 0 is past
    EXPECT_TRUE(rig.status.memoVisible);
    EXPECT_EQ(rig.status.panel0, "IP address:");

    rig.finder.running = true;
    rig.state.settings.nfkPath = "/games/nfk/nfk.exe";
    rig.launch.connectToServer(false); // "NFK is already running"
    ASSERT_FALSE(rig.status.memoVisible);
    // The end counts as reached at exactly 5000 ms: at 4999 the notice still stands, and one more
    // brings the address box back.
    rig.clock.advance(4999);
    rig.launch.tick();
    EXPECT_FALSE(rig.status.memoVisible);
    rig.clock.advance(1);
    rig.launch.tick();
    EXPECT_TRUE(rig.status.memoVisible);
    EXPECT_EQ(rig.status.panel0, "IP address:");

    // After 25 days of uptime the counter is past 2^31: start-up's 0 still counts as past.
    LaunchRig late;
    // 0x90000000 ms is about 28 days. As a signed 32-bit difference from 0 it is negative, so a
    // comparison made to survive the counter's wrap would by itself put start-up's 0 in the future
    // and leave the box hidden.
    late.clock.t = 0x90000000u;
    late.status.memoVisible = false;
    late.launch.tick();
    EXPECT_TRUE(late.status.memoVisible);
}

TEST(LocalPaths, WindowsFormIsADriveLetterAndABackslash) {
    // A letter, a colon and a backslash are all needed: C:nfk.exe lacks the backslash, 1:\x the
    // letter, and C:/Games/nfk.exe has the other slash.
    const std::pair<const char*, bool> cases[] = {
        {"C:\\Games\\nfk.exe", true},
        {"z:\\tmp", true},
        {"C:\\", true},
        {"C:/Games/nfk.exe", false},
        {"C:nfk.exe", false},
        {"/home/u/nfk.exe", false},
        {"nfk.exe", false},
        {"1:\\x", false},
        {"\\\\server\\nfk.exe", false},
        {"", false},
    };
    for (const auto& [path, windows] : cases)
        EXPECT_EQ(isWindowsFormPath(path), windows) << path;
}

TEST_F(LaunchTest, UnwritableScriptStopsTheLaunchWithTheSystemsReason) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        int error;
    };
    const fs::path basenfk = dir.path / "basenfk";
    const Case cases[] = {
        {"no basenfk folder", [&] { fs::remove(basenfk); }, ENOENT},
        {"basenfk is a file", [&] { std::ofstream(basenfk) << "x"; }, ENOTDIR},
        {"the script is a folder", [&] { fs::create_directories(script()); }, EISDIR},
    };
    state.settings.allowInvite = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the case before left, be it a file or a folder, so that each arrange starts
        // without basenfk. In the first case fs::remove then finds nothing, which is no error.
        fs::remove_all(basenfk);
        c.arrange();
        log.clear();
        finder.calls = 0;
        launch.connectToServer(true);
        ASSERT_EQ(log.size(), 2u);
        EXPECT_EQ(log[0], "send ?X10.0.0.5\r\n"); // already gone out
        EXPECT_EQ(log[1], "message Cannot write the spectator script " +
                              spectatorScriptPath(state.settings.nfkPath) + ": " +
                              std::strerror(c.error));
        EXPECT_TRUE(launcher.starts.empty());
        EXPECT_EQ(finder.calls, 1);                        // step 6 does not run
        EXPECT_EQ(fs::exists(basenfk), c.error != ENOENT); // not made beside the game
    }
}

TEST_F(LaunchTest, CopyPutsTheServersLineOnTheClipboard) {
    struct Case {
        Server serv;
        std::string line;
    };
    // The colour codes go, and so does the lone caret at the end, which leaves an empty name
    // before the first separator.
    Server colourOnly = row("10.0.0.5", 7);
    colourOnly.hostname = "^1^2^";
    Server pasted = row("10.0.0.5", 7);
    // The copied text must stay one line, so control bytes become visible escapes: the newline
    // 0x0A turns into the four characters \x0A. Byte 0x98 is escaped too, as CP1251 gives it no
    // character, while 0xC0 is a letter there and stays.
    pasted.hostname = "x\nrm -rf ~\r\x1B[2J\x07\t\x7F\x98\xC0";
    pasted.map = "dm2\n";
    const Case cases[] = {
        {row("10.0.0.5", 45), "RedBase | dm2 | DM | 3/8 | 10.0.0.5 | 45"},
        {row("10.0.0.5"), "RedBase | dm2 | DM | 3/8 | 10.0.0.5"},
        {row("10.0.0.5", 0), "RedBase | dm2 | DM | 3/8 | 10.0.0.5 | 0"},
        {colourOnly, " | dm2 | DM | 3/8 | 10.0.0.5 | 7"},
        {pasted, "x\\x0Arm -rf ~\\x0D\\x1B[2J\\x07\\x09\\x7F\\x98\xC0 | dm2\\x0A | DM | 3/8 | "
                 "10.0.0.5 | 7"},
    };
    for (const auto& c : cases) {
        test::showRecords(state.list, {c.serv});
        launch.copyServToClipboard();
        ASSERT_FALSE(clipboard.texts.empty());
        EXPECT_EQ(clipboard.texts.back(), c.line);
    }
}

TEST_F(LaunchTest, CopyWithoutASelectedRowLeavesTheClipboard) {
    for (int32_t sel : {-1, 1, -2}) {
        state.list.select(sel);
        launch.copyServToClipboard();
    }
    EXPECT_TRUE(clipboard.texts.empty());
}

TEST(DottedIPv4, AcceptsOnlyFourGroupsOfZeroTo255) {
    // A group is one to three digits worth at most 255: 001 passes despite its zeros, 0004 fails
    // by its length and 256 by its value. Nothing may stand around the groups, not even a blank or
    // a newline, since the address goes into the invite and the game's arguments.
    const std::pair<const char*, bool> cases[] = {
        {"10.0.0.5", true},     {"0.0.0.0", true},    {"255.255.255.255", true},
        {"001.02.3.4", true},   {"256.1.1.1", false}, {"1.2.3.999", false},
        {"1.2.3", false},       {"1.2.3.4.5", false}, {"1.2.3.4:10003", false},
        {" 1.2.3.4", false},    {"1.2.3.4 ", false},  {"1.2. 3.4", false},
        {".1.2.3.4", false},    {"1.2.3.4.", false},  {"1..2.3", false},
        {"1.2.3.0004", false},  {"", false},          {"1.2.3.4;reboot", false},
        {"$(id).1.2.3", false}, {"`id`", false},      {"1.2.3.-4", false},
        {"+1.2.3.4", false},    {"1.2.3.4\n", false}, {"a.b.c.d", false},
    };
    for (const auto& [text, valid] : cases)
        EXPECT_EQ(isDottedIPv4(text), valid) << text;
    EXPECT_FALSE(isDottedIPv4(std::string("1.2.3.4\0", 8)));
}

TEST(CommandLine, SplitsWithQuotesAndNoExpansion) {
    using Args = std::vector<std::string>;
    // Backslashes are special just before a quote: each pair there gives one, and an odd one left
    // over makes the quote literal. So a\\\"b becomes a\"b, while in "C:\dir\\" the pair gives one
    // and the quote still closes. Elsewhere they stay as typed. Quotes may open inside a word, and
    // an empty pair gives an empty argument.
    const std::pair<const char*, Args> cases[] = {
        {"", {}},
        {"   \t ", {}},
        {"+set a 1", {"+set", "a", "1"}},
        {"  +set   a\t1  ", {"+set", "a", "1"}},
        {"+name \"Big Boss\"", {"+name", "Big Boss"}},
        {"a\"b c\"d", {"ab cd"}},
        {"\"\"", {""}},
        {"say \\\"hi\\\"", {"say", "\"hi\""}},
        {"C:\\Games\\NFK\\ x", {"C:\\Games\\NFK\\", "x"}},
        {"\"C:\\dir\\\\\" x", {"C:\\dir\\", "x"}},
        {"a\\\\\\\"b", {"a\\\"b"}},
        {"\"unclosed quote", {"unclosed quote"}},
        {"; rm -rf ~ $(id) `id` $HOME | x > y &",
         {";", "rm", "-rf", "~", "$(id)", "`id`", "$HOME", "|", "x", ">", "y", "&"}},
        {"a\r\nb", {"a", "b"}},
    };
    for (const auto& [text, args] : cases)
        EXPECT_EQ(splitCommandLine(text), args) << text;
}

TEST(GameArguments, AnUnclosedQuoteInCmdLineKeepsTheConnect) {
    EXPECT_EQ(
        gameArguments("+name \"Boss", "1.2.3.4", true),
        (std::vector<std::string>{"+name", "Boss", "+connect", "1.2.3.4", "+exec", "nvdtemp"}));
}

} // namespace
