#pragma once
#include "app/TablePorts.h"
#ifdef _WIN32
#include "platform/win32/ResourceSound.h"
#else
#include "platform/qt/ResourceSound.h"
#endif

class QCheckBox;

namespace vandrel {

class TrayIcon;

// The new-server notice of the main window: the "Show message" box, the sound compiled into
// the program, and the balloon from the tray icon, or from the desktop's notification
// service where the desktop has no tray.
class Notification : public NotificationPort {
  public:
    Notification(QCheckBox& showMessage, TrayIcon& tray);

    bool showMessageTicked() override;
    void playSound() override;
    void balloon(const std::string& title, const std::string& text, int seconds) override;

  private:
    QCheckBox& showMessage_;
    TrayIcon& tray_;
    ResourceSound sound_;
};

} // namespace vandrel
