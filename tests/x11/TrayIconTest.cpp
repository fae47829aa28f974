// The tray icon on a display of its own with openbox and a tray host (trayer).
#include "platform/qt/TrayIcon.h"
#include "app/Tray.h"
#include <QApplication>
#include <QLabel>
#include <QProcess>
#include <QSystemTrayIcon>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

using namespace vandrel;

namespace {

bool eventually(const std::function<bool()>& condition, int ms = 60000) {
    QDeadlineTimer deadline(ms);
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        QTest::qWait(20);
    }
    return true;
}

// A real press on the icon, through the X server.
void pressIcon(QSystemTrayIcon& icon, int button) {
    const QPoint c = icon.geometry().center();
    QProcess::execute("xdotool", {"mousemove", QString::number(c.x()), QString::number(c.y()),
                                  "click", QString::number(button)});
}

// Until the icon sits in the tray and has stopped moving.
void awaitEmbedded(QSystemTrayIcon& icon) {
    QRect last;
    int still = 0;
    ASSERT_TRUE(eventually([&] {
        const QRect now = icon.geometry();
        still = now.isValid() && now == last ? still + 1 : 0;
        last = now;
        return still >= 10;
    }));
}

class TrayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        trayer.start("trayer", {"--edge", "bottom", "--widthtype", "request"});
        ASSERT_TRUE(trayer.waitForStarted(30000));
        ASSERT_TRUE(eventually([] { return QSystemTrayIcon::isSystemTrayAvailable(); }));
    }
    void TearDown() override { stopTrayer(); }
    // Until this program has seen the tray go.
    void stopTrayer() {
        trayer.kill();
        trayer.waitForFinished(30000);
        EXPECT_TRUE(eventually([] { return !QSystemTrayIcon::isSystemTrayAvailable(); }));
    }
    QProcess trayer;
};

TEST_F(TrayTest, PressesToggleAndMinimiseGoesToTheTray) {
    QWidget window;
    window.resize(200, 100);
    TrayIcon tray(window);
    TrayToggle toggle(tray);
    QObject::connect(&tray, &TrayIcon::pressed, [&] { toggle.trayIconMouseDown(); });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The icon comes by itself once the window is painted.
    EXPECT_TRUE(eventually([] {
        const auto widgets = QApplication::topLevelWidgets();
        return std::any_of(widgets.begin(), widgets.end(), [](const QWidget* w) {
            return w->objectName() == QLatin1String("QSystemTrayIconSys");
        });
    }));
    EXPECT_TRUE(tray.icon().isVisible());
    awaitEmbedded(tray.icon());

    // The tray host may still be settling: a press it missed toggles nothing, so try again.
    for (int i = 0; i < 10 && !toggle.hidden(); ++i) {
        pressIcon(tray.icon(), 1);
        eventually([&] { return toggle.hidden(); }, 5000);
    }
    ASSERT_TRUE(toggle.hidden());
    EXPECT_TRUE(eventually([&] { return !window.isVisible(); }));

    pressIcon(tray.icon(), 3); // any button
    ASSERT_TRUE(eventually([&] { return !toggle.hidden(); }));
    EXPECT_TRUE(eventually([&] { return window.isVisible() && !window.isMinimized(); }));

    // Minimising hides into the tray and leaves the toggle's hidden flag alone: the first press
    // "hides" again, the second shows. As the user does it: the window manager's minimise. A window
    // manager still busy with the window may miss the request: ask again.
    for (int i = 0; i < 10 && window.isVisible(); ++i) {
        QProcess::execute("xdotool", {"windowminimize", QString::number(window.winId())});
        eventually([&] { return !window.isVisible(); }, 5000);
    }
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(toggle.hidden());
    pressIcon(tray.icon(), 2);
    ASSERT_TRUE(eventually([&] { return toggle.hidden(); }));
    EXPECT_FALSE(window.isVisible());
    pressIcon(tray.icon(), 1);
    ASSERT_TRUE(eventually([&] { return !toggle.hidden(); }));
    EXPECT_TRUE(eventually([&] { return window.isVisible() && !window.isMinimized(); }, 5000))
        << window.isVisible() << " " << int(window.windowState());
}

TEST_F(TrayTest, WindowComesBackWhenTheTrayGoesAway) {
    QWidget window;
    window.resize(200, 100);
    TrayIcon tray(window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    awaitEmbedded(tray.icon());
    tray.hideMainWindow();
    EXPECT_FALSE(window.isVisible());
    stopTrayer();
    EXPECT_TRUE(eventually([&] { return window.isVisible(); }));
}

// In an XEmbed tray Qt draws the balloon itself, as plain text: title and text show as they
// are, not as the references a notification service needs.
TEST_F(TrayTest, QtsOwnBalloonShowsTheTextAsItIs) {
    QWidget window;
    TrayIcon tray(window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    awaitEmbedded(tray.icon());
    const QString title = "Server <i>detected</i>", text = "A & B <b>x</b> | dm2";
    tray.balloon(title, text, 10000);
    QStringList shown;
    ASSERT_TRUE(eventually([&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->inherits("QBalloonTip") && w->isVisible())
                for (const QLabel* label : w->findChildren<QLabel*>())
                    if (label->textFormat() == Qt::PlainText) shown << label->text();
        return !shown.isEmpty();
    }));
    EXPECT_TRUE(shown.contains(title)) << shown.join("; ").toStdString();
    EXPECT_TRUE(shown.contains(text)) << shown.join("; ").toStdString();
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
