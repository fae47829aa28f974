#pragma once
#include "core/State.h"
#include <QRect>
#include <span>

namespace vandrel {

// Where a window `width` wide at `place` goes on screens with these available areas (none:
// where it is). It stays where it is while enough of its title bar shows on one of them to
// take it with the mouse; else, as after a screen has gone, it moves onto the nearest screen,
// wholly when it fits, frame and all, and no taller than that screen.
WindowPlace placedOnScreens(WindowPlace place, int width, std::span<const QRect> screens);

} // namespace vandrel
