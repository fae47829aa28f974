/*
 * Lets a test drive a Launch without a real network, game process or window. Sends, process starts
 * and message boxes land as text in one log, so their order across those ports can be checked,
 * while the finder, clipboard and status fakes keep what they were given in their own fields. The
 * test steers the answers through fields such as failing, alive and running. Path questions stay
 * queued until the test calls answer() on the rig's wine.
 */
#pragma once
// Fakes of what the launch talks to; each notes its calls in one shared log, in order.
#include "app/Launch.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeWinePaths.h"
#include "tests/support/ListRows.h"
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace vandrel::test {

using Log = std::vector<std::string>;

struct FakeSockets : SocketPort {
    explicit FakeSockets(Log& log) : log(log) {}
    bool tcpSend(const std::string& bytes) override {
        log.push_back("send " + bytes);
        return true;
    }
    bool udpSendTo(const std::string&, const std::string&, uint16_t) override { return true; }
    std::string localAddress() override { return {}; }
    Log& log;
};

struct FakeLauncher : LauncherPort {
    struct Start {
        std::string program;
        std::vector<std::string> args;
        std::string folder;
    };
    explicit FakeLauncher(Log& log) : log(log) {}
    std::optional<int64_t> startDetached(const std::string& program,
                                         const std::vector<std::string>& args,
                                         const std::string& folder) override {
        // Noted before failing is looked at, so a refused start still shows in the log and in
        // starts.
        log.push_back("start");
        starts.push_back({program, args, folder});
        if (failing) return std::nullopt;
        alive = true;
        // The id is the number of attempts so far: 1 for the first, or 2 when the first one
        // failed.
        return int64_t(starts.size());
    }
    bool running(int64_t processId) override {
        // Only the newest id can match; after a second attempt, id 1 counts as ended even while
        // alive is true.
        return alive && processId == int64_t(starts.size());
    }
    Log& log;
    std::vector<Start> starts;
    bool failing = false; // starts fail
    bool alive = false;   // the last started process runs
};

struct FakeFinder : GameWindowFinder {
    bool gameRunning(const std::string& caption, const std::string& executable) override {
        ++calls;
        lastCaption = caption;
        lastExecutable = executable;
        return running;
    }
    bool running = false;
    int calls = 0;
    std::string lastCaption, lastExecutable;
};

struct FakeClipboard : ClipboardPort {
    void setText(const std::string& t) override { texts.push_back(t); }
    std::vector<std::string> texts;
};

struct FakeMessages : MessageBoxPort {
    explicit FakeMessages(Log& log) : log(log) {}
    void showMessage(const std::string& text) override { log.push_back("message " + text); }
    Log& log;
};

struct FakeStatus : StatusPort {
    void setCaption(const std::string&) override {}
    void setStatusText(int panel, const std::string& text) override {
        // Text for other panels is dropped.
        if (panel == 0) panel0 = text;
    }
    void setIpMemoText(const std::string&) override {}
    void setIpMemoVisible(bool v) override { memoVisible = v; }
    bool ipMemoHidden() override { return !memoVisible; }
    std::string panel0 = "IP address:";
    bool memoVisible = true;
};

// A Launch over a full set of fakes that share one log.
struct LaunchRig {
    // Members are built in this order: the log comes before the fakes that hold a reference to it,
    // wine before paths, and launch last.
    Log log;
    State state;
    FakeClock clock;
    FakeSockets sockets{log};
    FakeLauncher launcher{log};
    FakeFinder finder;
    FakeClipboard clipboard;
    FakeMessages messages{log};
    FakeStatus status;
    FakeWinePaths wine;
    LocalPaths paths{wine};
    Launch launch{{state, clock, sockets, launcher, finder, clipboard, messages, status, paths}};
};

// A fresh folder under the system's temporary folder, removed at the end.
struct TempDir {
    TempDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "vandrel-launch-XXXXXX").string();
        // mkdtemp replaces the six X's in place, so pattern holds the real folder name afterwards.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        // The error_code overload reports a failed removal through ec instead of throwing out of
        // the destructor.
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};

} // namespace vandrel::test
