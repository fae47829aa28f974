/*
 * Parses the link in strict mode, so a malformed one becomes an invalid QUrl.
 */
#include "platform/qt/DesktopLinks.h"
#include <QDesktopServices>
#include <QUrl>

namespace vandrel {

void DesktopLinks::openLink(const std::string& link) {
    QDesktopServices::openUrl(QUrl(QString::fromStdString(link), QUrl::StrictMode));
}

} // namespace vandrel
