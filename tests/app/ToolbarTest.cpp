#include "app/Toolbar.h"
#include "tests/support/RecordingPorts.h"
#include <gtest/gtest.h>
#include <utility>
#include <vector>

using namespace vandrel;

namespace {

// Records the pictures drawn since the last repaint, and each repaint.
struct RecordingToolbar : ToolbarPort {
    void drawButton(ButtonCode b, int picture) override { drawn.emplace_back(b, picture); }
    void repaintButtons() override { ++repaints; }
    std::vector<std::pair<ButtonCode, int>> drawn;
    int repaints = 0;
};

class ToolbarTest : public ::testing::Test {
  protected:
    void openGates(bool open) {
        link = LinkState{};
        if (open) link.versionReceived(0, "127.0.0.1");
    }
    // The picture each button shows after all drawing so far.
    int shown(ButtonCode b) const {
        int picture = -1;
        for (const auto& [button, p] : port.drawn)
            if (button == b) picture = p;
        return picture;
    }
    // The button that shows its highlighted picture, kNoButton for none.
    ButtonCode lit() const {
        for (const ToolbarButton& b : kToolbarButtons)
            if (shown(b.code) == b.highlighted) return b.code;
        return kNoButton;
    }
    LinkState link;
    RecordingToolbar port;
    test::CallLog log;
    test::RecordingRefresher refresher{log};
    Toolbar toolbar{link, port, refresher};
};

TEST(InRect, IncludesBothEnds) {
    const Rect r{5, 12, 77, 51};
    EXPECT_TRUE(inRect(5, 12, r));
    EXPECT_TRUE(inRect(77, 51, r));
    EXPECT_FALSE(inRect(78, 51, r));
    EXPECT_FALSE(inRect(77, 52, r));
    EXPECT_FALSE(inRect(4, 12, r));
    EXPECT_FALSE(inRect(-5, -5, Rect{-4, -4, 0, 0}));
}

TEST_F(ToolbarTest, HitAreasAreTheButtonsWithBothEndsIncluded) {
    struct Case {
        int x, y;
        uint8_t hot;
    };
    const Case cases[] = {
        {5, 12, kFight},      {77, 51, kFight},     {78, 51, kNoButton},  {77, 52, kNoButton},
        {4, 30, kNoButton},   {90, 12, kRefresh},   {162, 51, kRefresh},  {175, 30, kCopy},
        {247, 51, kCopy},     {248, 30, kNoButton}, {290, 30, kNoButton}, {320, 12, kSetup},
        {392, 51, kSetup},    {416, 12, kAbout},    {488, 51, kAbout},    {489, 51, kNoButton},
        {100, 11, kNoButton}, {-1, -1, kNoButton},
    };
    openGates(true);
    for (const auto& c : cases) {
        toolbar.updateButtons(c.x, c.y);
        EXPECT_EQ(lit(), c.hot) << c.x << "," << c.y;
    }
}

TEST_F(ToolbarTest, ChangeRedrawsNormalPicturesThenTheHighlight) {
    toolbar.updateButtons(30, 30);
    const std::vector<std::pair<ButtonCode, int>> expected{{kFight, 5}, {kRefresh, 3}, {kCopy, 7},
                                                           {kSetup, 1}, {kAbout, 9},   {kFight, 4}};
    EXPECT_EQ(port.drawn, expected);
    EXPECT_EQ(port.repaints, 1);

    // Moves within the same button redraw nothing.
    toolbar.updateButtons(31, 40);
    EXPECT_EQ(port.repaints, 1);

    // Leaving to the panel: all normal, nothing highlighted.
    port.drawn.clear();
    toolbar.updateButtons(260, 5);
    EXPECT_EQ(port.drawn.size(), 5u);
    EXPECT_EQ(shown(kFight), 5);
    EXPECT_EQ(port.repaints, 2);
    EXPECT_EQ(lit(), kNoButton);
}

TEST_F(ToolbarTest, EachButtonHasItsHighlightedPicture) {
    const std::pair<int, int> highlighted[] = {
        {kFight, 4}, {kRefresh, 2}, {kCopy, 6}, {kSetup, 0}, {kAbout, 8}};
    openGates(true);
    for (const auto& [code, picture] : highlighted) {
        const auto& b = toolbarButton(ButtonCode(code));
        toolbar.updateButtons(b.left + 10, b.top + 10);
        EXPECT_EQ(shown(ButtonCode(code)), picture) << code;
    }
}

TEST_F(ToolbarTest, RefreshIsHighlightedOnlyWhileBothGatesAreOpen) {
    link.versionReceived(0, "127.0.0.1");
    link.listRequested(0);
    link.openRequestGate(); // the listing is still running
    toolbar.updateButtons(120, 30);
    EXPECT_TRUE(toolbar.refreshButtonHot());
    EXPECT_EQ(shown(kRefresh), 3);

    // The gates open without a mouse move: the redraw brings the highlight.
    link.listEnded();
    toolbar.redrawRefreshButton();
    EXPECT_TRUE(toolbar.refreshButtonHot());
    EXPECT_EQ(shown(kRefresh), 2);
    EXPECT_EQ(port.repaints, 2);

    // A list request closes them; the same redraw takes the highlight away.
    openGates(false);
    toolbar.redrawRefreshButton();
    EXPECT_EQ(shown(kRefresh), 3);
    EXPECT_EQ(port.repaints, 3);
}

// Without a connection the click tries again instead of asking for a listing.
TEST_F(ToolbarTest, AClickThatRefreshesRedrawsTheButton) {
    openGates(true);
    for (bool retries : {false, true}) {
        for (bool refreshes : {false, true}) {
            refresher.retries = retries;
            refresher.refreshes = refreshes;
            const int before = port.repaints;
            const size_t clicks = log.count("refreshNow");
            toolbar.refreshClick();
            EXPECT_EQ(port.repaints - before, refreshes && !retries ? 1 : 0);
            EXPECT_EQ(log.count("refreshNow") - clicks, retries ? 0u : 1u);
        }
    }
    EXPECT_EQ(log.count("retryNow"), 4u);
}

TEST_F(ToolbarTest, RefreshRedrawMovesTheHotButtonToRefresh) {
    openGates(true);
    toolbar.updateButtons(30, 30);
    toolbar.redrawRefreshButton();
    EXPECT_TRUE(toolbar.refreshButtonHot());
    EXPECT_EQ(shown(kFight), 5);
    EXPECT_EQ(shown(kRefresh), 2);
    EXPECT_TRUE(refresher.watched);
}

// The connection hears of the pointer on Refresh whenever the hot button becomes Refresh or
// stops being it, with the gates open or not.
TEST_F(ToolbarTest, TheConnectionIsToldWhileThePointerRestsOnRefresh) {
    const auto& refresh = toolbarButton(kRefresh);
    const struct {
        int x, y;
        bool watched;
    } moves[] = {
        {30, 30, false},                             // Fight
        {refresh.left, refresh.top, true},           // onto Refresh, gates closed
        {refresh.left + 20, refresh.top + 20, true}, // within it
        {200, 30, false},                            // Copy
        {refresh.left + 5, refresh.top + 5, true},   // back
        {260, 5, false},                             // the panel
    };
    for (const auto& m : moves) {
        toolbar.updateButtons(m.x, m.y);
        EXPECT_EQ(refresher.watched, m.watched) << m.x << "," << m.y;
    }
    EXPECT_EQ(log.starting("setRefreshWatched"),
              (std::vector<std::string>{"setRefreshWatched:1", "setRefreshWatched:0",
                                        "setRefreshWatched:1", "setRefreshWatched:0"}));
}

} // namespace
