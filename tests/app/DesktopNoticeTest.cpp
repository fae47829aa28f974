// The new-server balloon where the desktop has no tray: it goes to the desktop's notification
// service, here a stand-in on a session bus of the test's own (run under dbus-run-session).
#include "app/Notification.h"
#include "platform/qt/TrayIcon.h"
#include <QCheckBox>
#include <QDBusConnection>
#include <QSystemTrayIcon>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

using namespace vandrel;

namespace {

// org.freedesktop.Notifications as a notification daemon offers it.
class FakeNotifications : public QObject {
    Q_OBJECT
  public:
    struct Call {
        QString app, icon, summary, body;
        uint replaces;
        int timeout;
    };
    QList<Call> calls;

  public slots:
    uint Notify(const QString& app, uint replaces, const QString& icon, const QString& summary,
                const QString& body, const QStringList&, const QVariantMap&, int timeout) {
        calls.append({app, icon, summary, body, replaces, timeout});
        return uint(calls.size());
    }
};

} // namespace

TEST(DesktopNotice, WithoutATrayTheBalloonGoesToTheNotificationService) {
    ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable());
    QDBusConnection bus = QDBusConnection::sessionBus();
    ASSERT_TRUE(bus.isConnected()) << "needs a session bus";
    FakeNotifications service;
    ASSERT_TRUE(bus.registerObject("/org/freedesktop/Notifications",
                                   "org.freedesktop.Notifications", &service,
                                   QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(bus.registerService("org.freedesktop.Notifications"));

    QWidget window;
    QCheckBox box(&window);
    TrayIcon tray(window);
    Notification notification(box, tray);
    // A CP1251 name ("Тест") with what a markup reader would take for a tag.
    notification.balloon("Server detected", "\xD2\xE5\xF1\xF2 <b>&</b> | dm2", 10);

    ASSERT_TRUE(QTest::qWaitFor([&] { return !service.calls.isEmpty(); }, 10000));
    const auto& c = service.calls.front();
    EXPECT_EQ(c.app, "Vandrel");
    EXPECT_EQ(c.icon, "dialog-information");
    EXPECT_EQ(c.summary, "Server detected");
    EXPECT_EQ(c.body, QString::fromUtf8("Тест &lt;b&gt;&amp;&lt;/b&gt; | dm2"));
    EXPECT_EQ(c.replaces, 0u);
    EXPECT_EQ(c.timeout, 10000);
}

#include "DesktopNoticeTest.moc"
