#include "platform/qt/TrayIcon.h"
#include "platform/qt/ProgramIcon.h"
#include <QEvent>
#include <QWidget>

namespace vandrel {

TrayIcon::TrayIcon(QWidget& window) : QObject(&window), window_(window), icon_(programIcon()) {
    // Trigger, Context and MiddleClick come on the press; the second press of a double
    // click comes as DoubleClick.
    connect(&icon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
        if (r == QSystemTrayIcon::Trigger || r == QSystemTrayIcon::Context ||
            r == QSystemTrayIcon::MiddleClick || r == QSystemTrayIcon::DoubleClick)
            emit pressed();
    });
    icon_.show();
    window_.installEventFilter(this);
    watch_.setInterval(1000);
    connect(&watch_, &QTimer::timeout, this, &TrayIcon::checkTray);
    watch_.start();
}

void TrayIcon::showMainWindow() {
    hiddenToTray_ = false;
    window_.setWindowState(window_.windowState() & ~Qt::WindowMinimized);
    window_.show();
    window_.raise();
    window_.activateWindow();
}

void TrayIcon::hideMainWindow() {
    // Without a tray nothing could bring the window back.
    if (!QSystemTrayIcon::isSystemTrayAvailable()) return;
    hiddenToTray_ = true;
    window_.hide();
}

void TrayIcon::balloon(const QString& title, const QString& text, int timeoutMs) {
    icon_.showMessage(title, text, QSystemTrayIcon::Information, timeoutMs);
}

bool TrayIcon::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &window_ && event->type() == QEvent::WindowStateChange &&
        window_.isMinimized() && QSystemTrayIcon::isSystemTrayAvailable()) {
        // Hiding inside the state change confuses some window managers: do it right after.
        QTimer::singleShot(0, this, [this] {
            if (window_.isMinimized()) hideMainWindow();
        });
    }
    return QObject::eventFilter(watched, event);
}

void TrayIcon::checkTray() {
    if (hiddenToTray_ && !window_.isVisible() && !QSystemTrayIcon::isSystemTrayAvailable())
        showMainWindow();
}

} // namespace vandrel
