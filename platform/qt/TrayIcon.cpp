#include "platform/qt/TrayIcon.h"
#include "platform/qt/ProgramIcon.h"
#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <algorithm>

namespace vandrel {

TrayIcon::TrayIcon(QWidget& window) : QObject(&window), window_(window) {
    window_.installEventFilter(this);
    watch_.setInterval(1000);
    connect(&watch_, &QTimer::timeout, this, &TrayIcon::checkTray);
    watch_.start();
}

QSystemTrayIcon& TrayIcon::icon() {
    if (icon_) return *icon_;
    icon_ = std::make_unique<QSystemTrayIcon>(programIcon());
    // Trigger, Context and MiddleClick come on the press; the second press of a double
    // click comes as DoubleClick.
    connect(icon_.get(), &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason r) {
                if (r == QSystemTrayIcon::Trigger || r == QSystemTrayIcon::Context ||
                    r == QSystemTrayIcon::MiddleClick || r == QSystemTrayIcon::DoubleClick)
                    emit pressed();
            });
    icon_->show();
    return *icon_;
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
    icon(); // the way back
    hiddenToTray_ = true;
    window_.hide();
}

void TrayIcon::balloon(const QString& title, const QString& text, int timeoutMs) {
    // Qt draws the balloon of an icon in an XEmbed tray itself, as plain text. Under a
    // StatusNotifierItem host (KDE, GNOME's AppIndicator) it passes both as they are to the
    // desktop's notification service, which reads markup: a server's name must not become a
    // link or an image there.
#ifdef Q_OS_WIN
    const bool plain = true; // the shell's balloon reads no markup
#else
    const bool plain = drawsOwnBalloon();
#endif
    icon().showMessage(plain ? title : title.toHtmlEscaped(), plain ? text : text.toHtmlEscaped(),
                       QSystemTrayIcon::Information, timeoutMs);
}

bool TrayIcon::drawsOwnBalloon() const {
    // Qt's widget for an icon in an XEmbed tray; any other way of showing the icon leaves the
    // balloon to the desktop, and an unknown one is taken for that.
    const auto widgets = QApplication::topLevelWidgets();
    return std::any_of(widgets.begin(), widgets.end(), [](const QWidget* w) {
        return w->objectName() == QLatin1String("QSystemTrayIconSys");
    });
}

bool TrayIcon::eventFilter(QObject* watched, QEvent* event) {
    // Making the icon may connect to the session bus (for a StatusNotifierItem host): right
    // after the window's first paint, not before it.
    if (watched == &window_ && event->type() == QEvent::Paint && !icon_)
        QTimer::singleShot(0, this, [this] { icon(); });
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
    // A shown window gets its icon after its first paint; one not shown, here.
    if (!icon_ && !window_.isVisible()) icon();
    if (hiddenToTray_ && !window_.isVisible() && !QSystemTrayIcon::isSystemTrayAvailable())
        showMainWindow();
}

} // namespace vandrel
