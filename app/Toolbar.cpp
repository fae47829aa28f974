/*
 * Finds the button under the pointer and, when that changes, draws every button normal, then the
 * hot one highlighted, and repaints. A change of the refresh gates takes the same path, with a
 * point inside Refresh.
 */
#include "app/Toolbar.h"

namespace vandrel {

bool inRect(int x, int y, const Rect& rect) {
    return rect.left <= x && x <= rect.right && rect.top <= y && y <= rect.bottom;
}

Rect hitArea(const ToolbarButton& button) {
    return {button.left, button.top, button.left + ToolbarButton::kWidth,
            button.top + ToolbarButton::kHeight};
}

const ToolbarButton& toolbarButton(ButtonCode code) {
    // Codes start at 1, so kNoButton must not come here.
    return kToolbarButtons[code - 1];
}

void Toolbar::updateButtons(int x, int y) {
    ButtonCode hot = kNoButton;
    for (const auto& button : kToolbarButtons)
        if (inRect(x, y, hitArea(button))) hot = button.code;
    if (hot != hot_) {
        drawNormal();
        // Refresh keeps its normal picture while the link refuses a refresh.
        if (hot != kNoButton && (hot != kRefresh || link_.refreshAllowed())) {
            const auto& button = toolbarButton(hot);
            port_.drawButton(button.code, button.highlighted);
        }
        port_.repaintButtons();
    }
    // Compared before hot_ is overwritten; moving from Copy to Setup tells the refresher nothing.
    if ((hot == kRefresh) != (hot_ == kRefresh)) refresher_.setRefreshWatched(hot == kRefresh);
    hot_ = hot;
}

void Toolbar::refreshClick() {
    if (refresher_.retryNow()) return; // start-up has drawn the buttons afresh
    if (refresher_.refreshNow()) redrawRefreshButton();
}

void Toolbar::redrawRefreshButton() {
    // Otherwise a Refresh already hot would count as unchanged and not be redrawn.
    hot_ = kNoButton;
    const auto& refresh = toolbarButton(kRefresh);
    updateButtons(refresh.left + 1, refresh.top + 1);
}

void Toolbar::drawNormal() {
    for (const auto& button : kToolbarButtons)
        port_.drawButton(button.code, button.normal);
}

} // namespace vandrel
