#include "app/Tray.h"
#include "platform/qt/TrayIcon.h"
#include <QSystemTrayIcon>
#include <QTest>
#include <QWidget>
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

TEST(TrayIconWithoutATray, MinimiseStaysANormalMinimise) {
    ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable()); // offscreen has none
    QWidget window;
    TrayIcon tray(window);
    window.show();
    window.showMinimized();
    QTest::qWait(50);
    EXPECT_TRUE(window.isVisible());
    tray.hideMainWindow(); // nothing could bring it back
    EXPECT_TRUE(window.isVisible());
    tray.showMainWindow();
    EXPECT_FALSE(window.isMinimized());
}

} // namespace
