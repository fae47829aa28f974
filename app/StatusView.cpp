#include "app/StatusView.h"
#include "app/MainWindow.h"
#include "app/StatusBar.h"
#include "core/Cp1251.h"
#include <QLineEdit>

namespace vandrel {

namespace {
QString screenText(const std::string& cp1251) {
    return QString::fromStdString(cp1251ToUtf8(cp1251));
}
} // namespace

void StatusView::setCaption(const std::string& text) {
    w_.setWindowTitle(screenText(text));
}

void StatusView::setStatusText(int panel, const std::string& text) {
    w_.sbStatus->setText(panel, screenText(text));
}

void StatusView::setIpMemoText(const std::string& text) {
    if (w_.IpMemo) w_.IpMemo->setText(screenText(text));
}

void StatusView::setIpMemoVisible(bool visible) {
    if (w_.IpMemo) w_.IpMemo->setVisible(visible);
}

// Hidden by the program (not merely on a hidden window); false once the memo is gone.
bool StatusView::ipMemoHidden() {
    return w_.IpMemo && w_.IpMemo->isHidden();
}

} // namespace vandrel
