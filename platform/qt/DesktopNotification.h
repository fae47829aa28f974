#pragma once
#include <QString>

namespace vandrel {

// A notification through the desktop's notification service (the freedesktop interface on
// the session bus), for desktops without a tray. The call goes out without waiting for an
// answer; where there is no session bus or no such service, nothing is shown.
class DesktopNotification {
  public:
    // An information notification that the service takes down after timeoutMs.
    static void show(const QString& title, const QString& text, int timeoutMs);
};

} // namespace vandrel
