/*
 * Shows a warning built from CP1251 text and returns without waiting for an answer.
 */
#include "platform/qt/QtNoticeBox.h"
#include "core/Cp1251.h"
#include <QApplication>
#include <QMessageBox>

namespace vandrel {

void QtNoticeBox::showNotice(const std::string& text) {
    auto* box =
        new QMessageBox(QMessageBox::Warning, QApplication::applicationName(),
                        QString::fromStdString(cp1251ToUtf8(text)), QMessageBox::Ok, owner_);
    // No pointer is kept, so the box has to free itself when closed.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
}

} // namespace vandrel
