/*
 * Turns button codes into the window's picture boxes, to give one a new picture or have it
 * repainted; a code without a box is skipped.
 */
#include "app/ToolbarView.h"
#include "app/MainWindow.h"
#include "app/PictureBox.h"
#include "app/ToolbarPictures.h"

namespace vandrel {

namespace {
PictureBox* buttonOf(MainWindow& w, ButtonCode code) {
    switch (code) {
    case kFight:
        return w.iFight;
    case kRefresh:
        return w.iRefresh;
    case kCopy:
        return w.iCopy;
    case kSetup:
        return w.iSetup;
    case kAbout:
        return w.iAbout;
    case kNoButton:
        break;
    }
    return nullptr;
}
} // namespace

void ToolbarView::drawButton(ButtonCode button, int picture) {
    // Captures the index, not an image, so each ratio asked for gets its own picture.
    if (PictureBox* box = buttonOf(w_, button))
        box->setPicture([picture](qreal ratio) { return ilImages(ratio)[size_t(picture)]; });
}

void ToolbarView::repaintButtons() {
    for (const auto& b : kToolbarButtons)
        if (PictureBox* box = buttonOf(w_, b.code)) box->update();
}

} // namespace vandrel
