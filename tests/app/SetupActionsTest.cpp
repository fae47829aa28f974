#include "app/SetupActions.h"
#include "tests/support/FakeWinePaths.h"
#include "tests/support/RecordingPorts.h"
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace vandrel;
using namespace vandrel::test;

namespace {

class SetupActionsTest : public testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = testing::TempDir() + "vandrel-setup-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        std::ofstream(dir / "nfk.exe") << "game";
        std::filesystem::create_directory(dir / "folder.exe");
        std::filesystem::create_symlink(dir / "nfk.exe", dir / "link.exe");
        state.settings.nfkPath = "old";
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Every field changed from the defaults, so a step that is skipped shows.
    SetupFields fields(std::string path) const {
        SetupFields f;
        f.nfkPath = std::move(path);
        f.cmdLine = "+game Simple02";
        f.logsDir = "C:\\logs\\";
        f.autoref = true;
        f.aref = 30;
        f.allow = true;
        f.filterTicked = 1 | 32;
        f.colors = true;
        f.logs = true;
        return f;
    }

    std::filesystem::path dir;
    State state;
    CallLog log;
    RecordingList list{log};
    FakeWinePaths wine;
    LocalPaths paths{wine};
    SetupActions actions{state, list, paths};
};

// The game path is judged as the launch finds the game: through Wine's drives in Windows form.
TEST_F(SetupActionsTest, OkTakesThePathOnlyWhenItNamesAFileAndStoresTheRestAnyway) {
    auto windows = [](std::string local) { // Z:\ is the root under Wine
        for (char& c : local)
            if (c == '/') c = '\\';
        return "Z:" + local;
    };
    const struct {
        const char* name;
        std::string path;
        std::optional<std::string> refusal;
    } cases[] = {
        {"empty", "", std::nullopt},
        {"real file", (dir / "nfk.exe").string(), std::nullopt},
        {"link to a file", (dir / "link.exe").string(), std::nullopt},
        {"missing file", (dir / "gone.exe").string(), "No file at " + (dir / "gone.exe").string()},
        {"folder", (dir / "folder.exe").string(), "No file at " + (dir / "folder.exe").string()},
        {"mapped by Wine", windows((dir / "nfk.exe").string()), std::nullopt},
        {"mapped, no file", windows((dir / "gone.exe").string()),
         "No file at " + (dir / "gone.exe").string()},
        {"a drive Wine does not map", "D:\\nfk.exe", "Wine cannot map D:\\nfk.exe"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        state = State{};
        state.settings.nfkPath = "old";
        bool answered = false;
        if (!actions.pathReady(c.path, [&] { answered = true; })) {
            EXPECT_EQ(state.settings.nfkPath, "old"); // nothing taken before the answer
            wine.answer();
            EXPECT_TRUE(answered);
        }
        EXPECT_EQ(actions.okClick(fields(c.path)), c.refusal);
        EXPECT_EQ(state.settings.nfkPath, c.refusal ? "old" : c.path);
        EXPECT_EQ(state.settings.cmdLine, "+game Simple02");
        EXPECT_EQ(state.settings.logsDir, "C:\\logs\\");
        EXPECT_EQ(state.settings.refreshRate, 30);
        EXPECT_TRUE(state.settings.allowInvite);
        EXPECT_EQ(state.list.filterMask(), 33);
        EXPECT_TRUE(state.settings.colors);
        EXPECT_TRUE(state.settings.logs);
    }
    EXPECT_EQ(list.draws, 0); // OK does not redraw
}

// Each OK asks Wine again for a path it could not map: Wine may have been set up since.
TEST_F(SetupActionsTest, OkAsksAgainForWhatWineCouldNotMapAndMapsTheLogFolder) {
    EXPECT_FALSE(actions.pathReady("D:\\nfk.exe", {}));
    EXPECT_FALSE(actions.pathReady("D:\\nfk.exe", {})); // still waiting: asked once
    wine.answer();
    EXPECT_EQ(actions.okClick(fields("D:\\nfk.exe")), "Wine cannot map D:\\nfk.exe");
    EXPECT_FALSE(actions.pathReady("D:\\nfk.exe", {}));
    EXPECT_EQ(wine.asked, (std::vector<std::string>{"D:\\nfk.exe", "C:\\logs\\", "D:\\nfk.exe"}));
}

TEST_F(SetupActionsTest, OkWithBoxesUntickedClearsWhatTheyStandFor) {
    state.settings = {"old", "dir", "cmd", 60, 1, 1, 1, 1};
    state.list.setFilterMask(63);
    SetupFields f;
    f.aref = 120; // the spin box's value counts only with Autorefresh ticked
    EXPECT_EQ(actions.okClick(f), std::nullopt);
    EXPECT_EQ(state.settings.refreshRate, 0);
    EXPECT_EQ(state.list.filterMask(), 0);
    EXPECT_FALSE(state.settings.allowInvite);
    EXPECT_FALSE(state.settings.colors);
    EXPECT_FALSE(state.settings.logs);
    EXPECT_TRUE(state.settings.messageOn); // not the dialog's
}

TEST_F(SetupActionsTest, LiveBoxesChangeTheirSettingAtOnce) {
    state.list.setFilterMask(4);
    actions.filterClick(32, true);
    EXPECT_EQ(state.list.filterMask(), 36);
    actions.filterClick(4, false);
    EXPECT_EQ(state.list.filterMask(), 32);
    actions.colorsClick(true);
    EXPECT_TRUE(state.settings.colors);
    EXPECT_EQ(list.draws, 3); // the filter and colour boxes redraw, each time

    EXPECT_EQ(actions.autorefClick(true, 5), 10); // raised to the minimum
    EXPECT_EQ(state.settings.refreshRate, 10);
    EXPECT_EQ(actions.autorefClick(false, 10), 10);
    EXPECT_EQ(state.settings.refreshRate, 0);
    actions.logsClick(true);
    EXPECT_TRUE(state.settings.logs);
    actions.logsClick(false);
    EXPECT_FALSE(state.settings.logs);
    EXPECT_EQ(list.draws, 3); // neither refresh nor logs redraws
}

} // namespace
