#include "app/WindowPlacement.h"
#include <algorithm>
#include <cstdint>
#include <limits>

namespace vandrel {

namespace {

// The part of the frame that a title bar takes, and how much of it must show.
constexpr int kTitleHeight = 20;
constexpr int kGrip = 40;
// What a window manager's frame adds to the window, title bar and borders, unknown before the
// window is shown: room for it is kept when the window is moved onto a screen.
constexpr int kFrameWidth = 8, kFrameHeight = 32;

bool titleShows(const QRect& title, const QRect& screen) {
    const QRect shown = title.intersected(screen);
    return shown.width() >= std::min(kGrip, title.width()) && shown.height() >= kTitleHeight / 2;
}

int64_t gap(int from, int to, int low, int high) {
    if (to < low) return low - to;
    if (from > high) return from - high;
    return 0;
}

// How far the window lies outside the screen, across and down.
int64_t distance(const QRect& window, const QRect& screen) {
    return gap(window.left(), window.right(), screen.left(), screen.right()) +
           gap(window.top(), window.bottom(), screen.top(), screen.bottom());
}

} // namespace

WindowPlace placedOnScreens(WindowPlace place, int width, std::span<const QRect> screens) {
    const QRect title(place.left, place.top, width, kTitleHeight);
    if (screens.empty() || std::any_of(screens.begin(), screens.end(),
                                       [&](const QRect& s) { return titleShows(title, s); }))
        return place;
    const QRect window(place.left, place.top, width, place.height);
    const QRect* nearest = &screens.front();
    int64_t best = std::numeric_limits<int64_t>::max();
    for (const QRect& s : screens)
        if (const int64_t d = distance(window, s); d < best) best = d, nearest = &s;
    const QRect& s = *nearest;
    place.height = std::min(place.height, std::max(s.height() - kFrameHeight, kMinWindowHeight));
    const int right = s.right() + 1 - width - kFrameWidth;
    const int bottom = s.bottom() + 1 - place.height - kFrameHeight;
    place.left = std::clamp(place.left, s.left(), std::max(s.left(), right));
    place.top = std::clamp(place.top, s.top(), std::max(s.top(), bottom));
    return place;
}

} // namespace vandrel
