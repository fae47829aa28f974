/*
 * Converts the text from CP1251 to UTF-8, then to a QString for the clipboard.
 */
#include "platform/qt/Clipboard.h"
#include "core/Cp1251.h"
#include <QClipboard>
#include <QGuiApplication>

namespace vandrel {

void Clipboard::setText(const std::string& text) {
    QGuiApplication::clipboard()->setText(QString::fromStdString(cp1251ToUtf8(text)));
}

} // namespace vandrel
