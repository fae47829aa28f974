#include "app/Tray.h"
#include <gtest/gtest.h>
#include <string>

using namespace vandrel;

namespace {

struct RecordingWindow : WindowVisibility {
    void showMainWindow() override { calls += "show "; }
    void hideMainWindow() override { calls += "hide "; }
    std::string calls;
};

TEST(TrayToggle, AlternatesHideAndShowFromTheHiddenFlag) {
    State state;
    RecordingWindow window;
    TrayIconMouseDown(state, window);
    EXPECT_TRUE(state.Hidden);
    TrayIconMouseDown(state, window);
    EXPECT_FALSE(state.Hidden);
    // A reconnect resets Hidden while the window is in the tray: the next press hides
    // (no change on screen), the one after shows.
    TrayIconMouseDown(state, window);
    state.Hidden = false;
    TrayIconMouseDown(state, window);
    TrayIconMouseDown(state, window);
    EXPECT_EQ(window.calls, "hide show hide hide show ");
}

} // namespace
