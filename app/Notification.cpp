/*
 * Converts a notice's CP1251 title and text to Unicode and hands them to the tray icon or the
 * desktop's notification service, with the duration turned from seconds into milliseconds.
 */
#include "app/Notification.h"
#include "core/Cp1251.h"
#ifndef _WIN32
#include "platform/qt/DesktopNotification.h"
#endif
#include "platform/qt/TrayIcon.h"
#include <QCheckBox>

namespace vandrel {

Notification::Notification(QCheckBox& showMessage, TrayIcon& tray)
    : showMessage_(showMessage), tray_(tray) {}

bool Notification::showMessageTicked() {
    return showMessage_.isChecked();
}

void Notification::playSound() {
    sound_.play("Sound01");
}

void Notification::balloon(const std::string& title, const std::string& text, int seconds) {
    const QString t = QString::fromStdString(cp1251ToUtf8(title));
    const QString m = QString::fromStdString(cp1251ToUtf8(text));
#ifdef _WIN32
    tray_.balloon(t, m, seconds * 1000); // Windows always has its tray
#else
    // Asked at each balloon, so a tray that comes or goes while the program runs changes the route
    // of the next one.
    if (QSystemTrayIcon::isSystemTrayAvailable())
        tray_.balloon(t, m, seconds * 1000);
    else
        DesktopNotification::show(t, m, seconds * 1000);
#endif
}

} // namespace vandrel
