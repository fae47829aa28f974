// The log folder of settings brought from Windows goes through Wine's drive mapping.
#include "app/LogOutputs.h"
#include "tests/support/LaunchFakes.h"
#include "tests/support/LogFakes.h"
#include <fstream>
#include <gtest/gtest.h>

using namespace vandrel;
using namespace vandrel::test;
namespace fs = std::filesystem;

namespace {

// Outputs over a fake Wine whose C: is `c` in a temporary folder, which is also the current one:
// a Windows-form name taken as a local one would leave its files there.
class LogFolder : public testing::Test {
  protected:
    LogFolder() : before(fs::current_path()) {
        wine.drive = (dir.path / "c").string();
        fs::current_path(dir.path);
    }
    ~LogFolder() override { fs::current_path(before); }

    // Every kind of write, as a listing and its redraw make them.
    void writeAll(LogOutputs& logs) {
        logs.appendServerLog(serv);
        logs.begin(1, 1);
        logs.row("one", "dm2");
        logs.end();
    }
    // What the current folder holds besides Wine's drive.
    std::vector<std::string> strays() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir.path))
            if (entry.path().filename() != "c") names.push_back(entry.path().filename().string());
        return names;
    }

    TempDir dir;
    fs::path before;
    FakeWinePaths wine;
    LocalPaths paths{wine};
    FakeGate gate;
    FixedWallClock clock;
    FakeNotice box;
    Server serv = [] {
        Server s;
        s.ip = "10.0.0.1";
        s.load = "1/8";
        return s;
    }();
};

TEST_F(LogFolder, AWindowsFormFolderTakesTheFilesOnceWineHasMappedIt) {
    const fs::path folder = dir.path / "c" / "NFK" / "logs";
    fs::create_directories(folder);
    std::string setting = "C:\\NFK\\logs\\";
    LogOutputs logs{{gate, setting, paths, clock, box}};
    writeAll(logs); // dropped while Wine is still asked
    writeAll(logs);
    EXPECT_EQ(wine.asked, std::vector<std::string>{setting});
    EXPECT_FALSE(fs::exists(folder / "vd_log.txt"));
    EXPECT_TRUE(strays().empty());

    wine.answer();
    writeAll(logs);
    EXPECT_TRUE(fs::exists(folder / "vd_log.txt"));
    EXPECT_TRUE(fs::exists(folder / "test.js"));
    EXPECT_TRUE(box.shown.empty());
    EXPECT_EQ(wine.asked.size(), 1u);

    setting = (dir.path / "plain").string() + "/"; // changed in Setup: used as it is
    fs::create_directories(setting);
    logs.appendServerLog(serv);
    EXPECT_TRUE(fs::exists(fs::path(setting) / "vd_log.txt"));
}

TEST_F(LogFolder, AFolderWineCannotMapIsToldOnceAndWritesNothing) {
    std::string setting = "D:\\logs\\";
    LogOutputs logs{{gate, setting, paths, clock, box}};
    writeAll(logs);
    wine.answer();
    for (int i = 0; i < 3; ++i) {
        writeAll(logs);
        logs.noServers();
        logs.writeWebScriptOff();
    }
    EXPECT_EQ(box.shown, std::vector<std::string>{"Wine cannot map D:\\logs\\: the server log "
                                                  "and the web script are not written"});
    EXPECT_TRUE(strays().empty());

    setting = "E:\\logs\\"; // another one, told in its turn
    writeAll(logs);
    wine.answer();
    writeAll(logs);
    EXPECT_EQ(box.shown.size(), 2u);
    EXPECT_TRUE(strays().empty());
}

// "/srv/www" and "C:\logs" name a folder: the files go into it, not beside it.
TEST_F(LogFolder, AnExistingFolderWithoutItsSeparatorTakesTheFiles) {
    fs::create_directories(dir.path / "www");
    fs::create_directories(dir.path / "c" / "logs");
    struct Case {
        std::string setting;
        fs::path folder;
    };
    for (const Case& c : {Case{(dir.path / "www").string(), dir.path / "www"},
                          Case{"C:\\logs", dir.path / "c" / "logs"}}) {
        SCOPED_TRACE(c.setting);
        paths.mapping(c.setting);
        wine.answer();
        LogOutputs logs{{gate, c.setting, paths, clock, box}};
        logs.appendServerLog(serv);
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

// A folder others can write in (a site's web root, /tmp) is told once, on stderr and in the
// notice; the files are written there all the same. A private folder says nothing, and
// another shared one is told in its turn.
TEST_F(LogFolder, AFolderOthersCanWriteInIsToldOnce) {
    const fs::path shared = dir.path / "www";
    fs::create_directories(shared);
    fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);
    fs::create_directories(dir.path / "mine");
    fs::permissions(dir.path / "mine", fs::perms::owner_all);
    std::string setting = shared.string() + "/vd-";
    LogOutputs logs{{gate, setting, paths, clock, box}};
    testing::internal::CaptureStderr();
    for (int i = 0; i < 3; ++i) {
        writeAll(logs);
        logs.noServers();
    }
    const std::string told = "Other users can write in " + shared.string() +
                             "/: the server log and the web script follow no link of theirs there";
    EXPECT_EQ(box.shown, std::vector<std::string>{told});
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(shared / "vd-vd_log.txt")));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(shared / "vd-test.js")));

    setting = (dir.path / "mine").string();
    writeAll(logs);
    EXPECT_EQ(box.shown.size(), 1u);
    fs::create_directories(shared / "other");
    fs::permissions(shared / "other", fs::perms::owner_all | fs::perms::group_all);
    setting = (shared / "other").string() + "/";
    writeAll(logs);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "vandrel: " + told + "\nvandrel: Other users can write in " + setting +
                  ": the server log and the web script follow no link of theirs there\n");
    EXPECT_EQ(box.shown.size(), 2u);
}

} // namespace
