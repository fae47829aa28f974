#pragma once
// The picture toolbar: which button is under the pointer, and its hover pictures.
#include "app/WindowPorts.h"
#include "net/LinkState.h"
#include "net/Ports.h"
#include <array>
#include <cstdint>

namespace vandrel {

struct Rect {
    int left, top, right, bottom;
};

// Both ends included.
bool inRect(int x, int y, const Rect& rect);

enum ButtonCode : uint8_t {
    kNoButton = 0,
    kFight = 1,
    kRefresh = 2,
    kCopy = 3,
    kSetup = 4,
    kAbout = 5
};

// Indexes into ilImages: each button's highlighted picture, then its normal one.
enum ToolbarPicture : int {
    kSetupHot = 0,
    kSetupNormal = 1,
    kRefreshHot = 2,
    kRefreshNormal = 3,
    kFightHot = 4,
    kFightNormal = 5,
    kCopyHot = 6,
    kCopyNormal = 7,
    kAboutHot = 8,
    kAboutNormal = 9,
};

struct ToolbarButton {
    static constexpr int kWidth = 72;
    static constexpr int kHeight = 39; // the oval fills the top 39 rows of its picture
    ButtonCode code;
    int left, top; // in toolbarPanel coordinates
    ToolbarPicture normal, highlighted;
};

// In the order of their codes.
constexpr std::array<ToolbarButton, 5> kToolbarButtons{{
    {kFight, 5, 12, kFightNormal, kFightHot},
    {kRefresh, 90, 12, kRefreshNormal, kRefreshHot},
    {kCopy, 175, 12, kCopyNormal, kCopyHot},
    {kSetup, 320, 12, kSetupNormal, kSetupHot},
    {kAbout, 416, 12, kAboutNormal, kAboutHot},
}};

// From left to left + width and top to top + height, both ends included.
Rect hitArea(const ToolbarButton& button);
const ToolbarButton& toolbarButton(ButtonCode code);

// Draws the button pictures; the widgets put them on screen at repaint.
class ToolbarPort {
  public:
    virtual ~ToolbarPort() = default;
    virtual void drawButton(ButtonCode button, int picture) = 0;
    virtual void repaintButtons() = 0;
};

class Toolbar : public RefreshButtonPort {
  public:
    Toolbar(const LinkState& link, ToolbarPort& port, Refresher& refresher)
        : link_(link), port_(port), refresher_(refresher) {}

    // Pointer position in toolbarPanel coordinates. The connection is told when the pointer comes
    // to Refresh or leaves it.
    void updateButtons(int x, int y);
    // The button shows the gates closed again after the refresh it asked for. Without a
    // connection it tries again instead.
    void refreshClick();
    // After a change of the refresh gates: the hot button forgotten, then updateButtons inside
    // refreshButton.
    void redrawRefreshButton() override;
    bool refreshButtonHot() override { return hot_ == kRefresh; }
    // All five in their normal pictures (start-up).
    void drawNormal();

  private:
    const LinkState& link_;
    ToolbarPort& port_;
    Refresher& refresher_;
    ButtonCode hot_ = kNoButton; // the button under the pointer
};

} // namespace vandrel
