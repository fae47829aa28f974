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
    return kToolbarButtons[code - 1];
}

void Toolbar::UpdateButtons(int x, int y) {
    uint8_t hot = kNoButton;
    for (const auto& button : kToolbarButtons)
        if (inRect(x, y, hitArea(button))) hot = button.code;
    if (hot != state_.HotButton) {
        drawNormal();
        const bool gatesOpen = state_.RefreshHalf1 && state_.RefreshHalf2;
        if (hot != kNoButton && (hot != kRefresh || gatesOpen)) {
            const auto& button = toolbarButton(ButtonCode(hot));
            port_.drawButton(button.code, button.highlighted);
        }
        port_.repaintButtons();
    }
    state_.HotButton = hot;
}

void Toolbar::RefreshButtonRedraw() {
    state_.HotButton = kNoButton;
    const auto& refresh = toolbarButton(kRefresh);
    UpdateButtons(refresh.left + 1, refresh.top + 1);
}

void Toolbar::drawNormal() {
    for (const auto& button : kToolbarButtons)
        port_.drawButton(button.code, button.normal);
}

} // namespace vandrel
