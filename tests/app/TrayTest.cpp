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
    RecordingWindow window;
    TrayToggle tray(window);
    tray.trayIconMouseDown();
    EXPECT_TRUE(tray.hidden());
    tray.trayIconMouseDown();
    EXPECT_FALSE(tray.hidden());
    // A reconnect resets the flag while the window is in the tray: the next press hides
    // (no change on screen), the one after shows.
    tray.trayIconMouseDown();
    tray.reset();
    tray.trayIconMouseDown();
    tray.trayIconMouseDown();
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
