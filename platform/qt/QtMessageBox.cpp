/*
 * Converts CP1251 text for Qt and returns only once the user has closed the box.
 */
#include "platform/qt/QtMessageBox.h"
#include "core/Cp1251.h"
#include <QApplication>
#include <QMessageBox>

namespace vandrel {

void QtMessageBox::showMessage(const std::string& text) {
    QMessageBox::information(owner_, QApplication::applicationName(),
                             QString::fromStdString(cp1251ToUtf8(text)));
}

} // namespace vandrel
