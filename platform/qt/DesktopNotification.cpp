#include "platform/qt/DesktopNotification.h"
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>

namespace vandrel {

void DesktopNotification::show(const QString& title, const QString& text, int timeoutMs) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    QDBusMessage call = QDBusMessage::createMethodCall("org.freedesktop.Notifications",
                                                       "/org/freedesktop/Notifications",
                                                       "org.freedesktop.Notifications", "Notify");
    // Notify(app name, replaces id, icon, summary, body, actions, hints, time-out in ms)
    // The body may be read as markup: a server's name must not become a link or an image.
    call << QCoreApplication::applicationName() << 0u << QString("dialog-information") << title
         << text.toHtmlEscaped() << QStringList() << QVariantMap() << qint32(timeoutMs);
    bus.send(call);
}

} // namespace vandrel
