#pragma once
#include "platform/ports/WindowVisibility.h"
#include <QObject>
#include <QSystemTrayIcon>
#include <QTimer>
#include <memory>

class QWidget;

namespace vandrel {

// The tray icon of the main window: visible from the start (right after the window's first
// paint; within a second for a window not shown), minimise goes to the tray.
// Where the desktop has no tray, minimising stays a normal minimise, and a window the tray
// hid is shown again when the tray goes away, so it is never lost.
class TrayIcon : public QObject, public WindowVisibility {
    Q_OBJECT
  public:
    explicit TrayIcon(QWidget& window);

    void showMainWindow() override;
    void hideMainWindow() override;
    // An information balloon from the icon, taken down after timeoutMs; title and text are
    // shown as they are, markup and all.
    void balloon(const QString& title, const QString& text, int timeoutMs);
    // Made on the first call, if it was not made yet.
    QSystemTrayIcon& icon();

  signals:
    // Any mouse button pressed on the icon.
    void pressed();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void checkTray();
    bool drawsOwnBalloon() const;

    QWidget& window_;
    std::unique_ptr<QSystemTrayIcon> icon_;
    QTimer watch_;
    bool hiddenToTray_ = false;
};

} // namespace vandrel
