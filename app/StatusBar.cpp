/*
 * Paints a row of sunken text panels, and a changed text asks for a repaint of its own panel only.
 * setText and paintEvent share the geometry from panelRect. The texts are sized from the widths at
 * construction, so one index serves both.
 */
#include "app/StatusBar.h"
#include <QPainter>
#include <qdrawutil.h>

namespace vandrel {

namespace {
constexpr int kGap = 2;       // between panels and above them
constexpr int kTextInset = 3; // text from the panel's left edge
} // namespace

StatusBar::StatusBar(QWidget* parent, const QRect& geometry, std::vector<int> panelWidths)
    : QWidget(parent), widths_(std::move(panelWidths)), texts_(widths_.size()) {
    setGeometry(geometry);
}

void StatusBar::setText(int panel, const QString& text) {
    // An index out of range is ignored, and an equal text costs no repaint.
    if (panel < 0 || size_t(panel) >= texts_.size() || texts_[size_t(panel)] == text) return;
    texts_[size_t(panel)] = text;
    update(panelRect(panel));
}

QString StatusBar::text(int panel) const {
    return panel >= 0 && size_t(panel) < texts_.size() ? texts_[size_t(panel)] : QString();
}

// The index must be valid, as it is not checked here. With widths 100 and 50, panel 1 starts at
// 100 and is 48 wide.
QRect StatusBar::panelRect(int panel) const {
    int left = 0;
    for (int i = 0; i < panel; ++i)
        left += widths_[size_t(i)];
    return QRect(left, kGap, widths_[size_t(panel)] - kGap, height() - kGap);
}

void StatusBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().button());
    for (size_t i = 0; i < widths_.size(); ++i) {
        const QRect r = panelRect(int(i));
        qDrawShadePanel(&p, r, palette(), true, 1);
        p.setPen(palette().color(QPalette::ButtonText));
        p.drawText(r.adjusted(kTextInset, 0, -kTextInset, 0), Qt::AlignLeft | Qt::AlignVCenter,
                   texts_[i]);
    }
}

} // namespace vandrel
