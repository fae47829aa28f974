#pragma once
// The picture toolbar: which button is under the pointer, and its hover pictures.
#include "core/State.h"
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

struct ToolbarButton {
    static constexpr int kWidth = 72;
    static constexpr int kHeight = 39;
    ButtonCode code;
    int left, top; // in pMenu coordinates
    int normal;    // picture index in ilImages
    int highlighted;
};

// In the order of their codes.
constexpr std::array<ToolbarButton, 5> kToolbarButtons{{
    {kFight, 5, 12, 5, 4},
    {kRefresh, 90, 12, 3, 2},
    {kCopy, 175, 12, 7, 6},
    {kSetup, 320, 12, 1, 0},
    {kAbout, 416, 12, 9, 8},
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
    Toolbar(State& state, ToolbarPort& port) : state_(state), port_(port) {}

    // Pointer position in pMenu coordinates.
    void UpdateButtons(int x, int y);
    // After a change of the refresh gates: HotButton := 0, then UpdateButtons inside iRefresh.
    void RefreshButtonRedraw() override;
    bool refreshButtonHot() override { return state_.HotButton == kRefresh; }
    // All five in their normal pictures (start-up).
    void drawNormal();

  private:
    State& state_;
    ToolbarPort& port_;
};

} // namespace vandrel
