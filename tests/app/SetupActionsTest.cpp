#include "app/SetupActions.h"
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
        state.settings.NfkPath = "old";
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
    SetupActions actions{state, list};
};

TEST_F(SetupActionsTest, OkTakesThePathOnlyWhenItNamesAFileAndStoresTheRestAnyway) {
    const struct {
        const char* name;
        std::string path;
        bool taken;
    } cases[] = {
        {"empty", "", true},
        {"real file", (dir / "nfk.exe").string(), true},
        {"link to a file", (dir / "link.exe").string(), true},
        {"missing file", (dir / "gone.exe").string(), false},
        {"folder", (dir / "folder.exe").string(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        state = State{};
        state.settings.NfkPath = "old";
        EXPECT_EQ(actions.bbOKClick(fields(c.path)), c.taken);
        EXPECT_EQ(state.settings.NfkPath, c.taken ? c.path : "old");
        EXPECT_EQ(state.settings.CmdLine, "+game Simple02");
        EXPECT_EQ(state.settings.LogsDir, "C:\\logs\\");
        EXPECT_EQ(state.settings.RefreshRate, 30);
        EXPECT_EQ(state.settings.AllowInvite, 1);
        EXPECT_EQ(state.list.FilterMask, 33);
        EXPECT_EQ(state.settings.Colors, 1);
        EXPECT_EQ(state.settings.Logs, 1);
    }
    EXPECT_EQ(list.draws, 0); // OK does not redraw
}

TEST_F(SetupActionsTest, OkWithBoxesUntickedClearsWhatTheyStandFor) {
    state.settings = {"old", "dir", "cmd", 60, 1, 1, 1, 1};
    state.list.FilterMask = 63;
    SetupFields f;
    f.aref = 120; // the spin box's value counts only with Autorefresh ticked
    EXPECT_TRUE(actions.bbOKClick(f));
    EXPECT_EQ(state.settings.RefreshRate, 0);
    EXPECT_EQ(state.list.FilterMask, 0);
    EXPECT_EQ(state.settings.AllowInvite, 0);
    EXPECT_EQ(state.settings.Colors, 0);
    EXPECT_EQ(state.settings.Logs, 0);
    EXPECT_EQ(state.settings.MessageOn, 1); // not the dialog's
}

TEST_F(SetupActionsTest, LiveBoxesChangeTheirSettingAtOnce) {
    state.list.FilterMask = 4;
    actions.filterClick(32, true);
    EXPECT_EQ(state.list.FilterMask, 36);
    actions.filterClick(4, false);
    EXPECT_EQ(state.list.FilterMask, 32);
    actions.cbColorsClick(true);
    EXPECT_EQ(state.settings.Colors, 1);
    EXPECT_EQ(list.draws, 3); // the filter and colour boxes redraw, each time

    EXPECT_EQ(actions.cbAutorefClick(true, 5), 10); // raised to the minimum
    EXPECT_EQ(state.settings.RefreshRate, 10);
    EXPECT_EQ(actions.cbAutorefClick(false, 10), 10);
    EXPECT_EQ(state.settings.RefreshRate, 0);
    actions.cbLogsClick(true);
    EXPECT_EQ(state.settings.Logs, 1);
    actions.cbLogsClick(false);
    EXPECT_EQ(state.settings.Logs, 0);
    EXPECT_EQ(list.draws, 3); // neither refresh nor logs redraws
}

} // namespace
