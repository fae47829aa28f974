/*
 * Forwards the table's scroll calls to a Qt scroll bar.
 */
#include "app/ScrollBarView.h"
#include <QScrollBar>
#include <algorithm>

namespace vandrel {

void ScrollBarView::setEnabled(bool enabled) {
    bar_.setEnabled(enabled);
}
void ScrollBarView::setMax(int max) {
    bar_.setRange(0, std::max(max, 0));
}
void ScrollBarView::setPage(int rows) {
    bar_.setPageStep(rows);
}
// Qt clamps the value to the current range, so a new range must be set first.
void ScrollBarView::setPosition(int position) {
    bar_.setValue(position);
}
int ScrollBarView::position() const {
    return bar_.value();
}

} // namespace vandrel
