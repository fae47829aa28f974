// The log folder of settings brought from Windows goes through Wine's drive mapping.
#include "LaunchFakes.h"
#include "app/LogOutputs.h"
#include <fstream>
#include <gtest/gtest.h>

using namespace vandrel;
using namespace vandrel::test;
namespace fs = std::filesystem;

namespace {
struct Ticked : LogsGate {
    bool logsTicked() override { return true; }
};
struct FixedClock : WallClock {
    std::time_t now() override { return 0; }
};
struct NoBox : NoticeBoxPort {
    void showNotice(const std::string& text) override { shown.push_back(text); }
    std::vector<std::string> shown;
};
} // namespace

TEST(LogFolder, AWindowsFormFolderIsWhereWineMapsIt) {
    TempDir dir;
    fs::create_directories(dir.path / "c" / "NFK" / "logs");
    FakeWinePaths wine;
    wine.drive = (dir.path / "c").string();
    LocalPaths paths{wine};
    Ticked gate;
    FixedClock clock;
    NoBox box;
    std::string setting = "C:\\NFK\\logs\\";
    LogOutputs logs{{gate, setting, paths, clock, box}};
    TServ serv;
    serv.ip = "10.0.0.1";
    serv.load = "1/8";
    logs.AppendServerLog(serv);
    logs.begin(1, 1);
    logs.row("one", "dm2");
    logs.end();
    const fs::path folder = dir.path / "c" / "NFK" / "logs";
    EXPECT_TRUE(fs::exists(folder / "vd_log.txt"));
    EXPECT_TRUE(fs::exists(folder / "test.js"));
    EXPECT_TRUE(box.shown.empty());
    EXPECT_EQ(wine.calls, 1); // asked once for the folder

    setting = (dir.path / "plain").string() + "/"; // changed in Setup: used as it is
    fs::create_directories(setting);
    logs.AppendServerLog(serv);
    EXPECT_TRUE(fs::exists(fs::path(setting) / "vd_log.txt"));
}

// "/srv/www" and "C:\logs" name a folder: the files go into it, not beside it.
TEST(LogFolder, AnExistingFolderWithoutItsSeparatorTakesTheFiles) {
    TempDir dir;
    fs::create_directories(dir.path / "www");
    fs::create_directories(dir.path / "c" / "logs");
    FakeWinePaths wine;
    wine.drive = (dir.path / "c").string();
    LocalPaths paths{wine};
    Ticked gate;
    FixedClock clock;
    NoBox box;
    TServ serv;
    serv.ip = "10.0.0.1";
    serv.load = "1/8";
    struct Case {
        std::string setting;
        fs::path folder;
    };
    for (const Case& c : {Case{(dir.path / "www").string(), dir.path / "www"},
                          Case{"C:\\logs", dir.path / "c" / "logs"}}) {
        SCOPED_TRACE(c.setting);
        LogOutputs logs{{gate, c.setting, paths, clock, box}};
        logs.AppendServerLog(serv);
        logs.noServers();
        EXPECT_TRUE(fs::exists(c.folder / "vd_log.txt"));
        EXPECT_TRUE(fs::exists(c.folder / "test.js"));
    }
    // A name that is no folder stays a prefix, as before.
    const std::string prefix = (dir.path / "www" / "site-").string();
    LogOutputs logs{{gate, prefix, paths, clock, box}};
    logs.noServers();
    EXPECT_TRUE(fs::exists(dir.path / "www" / "site-test.js"));
    EXPECT_FALSE(fs::exists(dir.path / "wwwtest.js"));
}
