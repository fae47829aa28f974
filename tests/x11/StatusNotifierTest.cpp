// The new-server balloon under a StatusNotifierItem host: Qt hands it to the desktop's
// notification service, which may read markup. The host and the service are stand-ins on a
// session bus of the test's own (run under dbus-run-session), the display an Xvfb of its own.
#include "app/Notification.h"
#include "platform/qt/TrayIcon.h"
#include <QApplication>
#include <QCheckBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSystemTrayIcon>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

using namespace vandrel;

namespace {

// The next JSON line of the stand-in that has `key`.
QJsonObject awaitLine(QProcess& standIn, const QString& key) {
    QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired()) {
        while (standIn.canReadLine()) {
            const auto line = QJsonDocument::fromJson(standIn.readLine()).object();
            if (line.contains(key)) return line;
        }
        standIn.waitForReadyRead(100);
        QCoreApplication::processEvents();
    }
    return {};
}

TEST(StatusNotifierTray, TheServiceGetsTheBalloonEscaped) {
    QProcess standIn;
    standIn.start(NOTIFICATION_STAND_IN, QStringList());
    ASSERT_TRUE(standIn.waitForReadyRead(20000)) << standIn.readAllStandardError().toStdString();
    ASSERT_EQ(standIn.readLine(), "ready\n");

    QWidget window;
    QCheckBox box(&window);
    TrayIcon tray(window);
    EXPECT_TRUE(QSystemTrayIcon::isSystemTrayAvailable());
    EXPECT_FALSE(awaitLine(standIn, "item").isEmpty()) << "the icon was not registered";
    Notification notification(box, tray);
    // A CP1251 name ("Тест") with a tag, a reference and an image a markup reader would act on.
    notification.balloon("Server <i>detected</i>",
                         "\xD2\xE5\xF1\xF2 <b>&amp;</b> <img src=\"file:///etc/hostname\"> | dm2",
                         10);
    const QJsonObject shown = awaitLine(standIn, "body");
    EXPECT_EQ(shown["summary"].toString().toStdString(), "Server &lt;i&gt;detected&lt;/i&gt;");
    EXPECT_EQ(
        shown["body"].toString().toStdString(),
        "Тест &lt;b&gt;&amp;amp;&lt;/b&gt; &lt;img src=&quot;file:///etc/hostname&quot;&gt; | "
        "dm2");
    standIn.kill();
    standIn.waitForFinished();
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
