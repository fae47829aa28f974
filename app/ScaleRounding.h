#pragma once

namespace vandrel {

// Rounds a fractional device pixel ratio that the screen reports (144 dpi: 1.5) to the nearest
// whole one (2); 1.25 becomes 1. The window is a fixed grid of one-pixel rules (the white line
// between rows, the separator's dots, the panels' shades, the 7 x 4 arrows): at a whole ratio
// each rule stays as many device pixels wide as every other, where 1.5 would make them 1 and 2
// by turns. Rounding 1.5 up rather than down keeps the 11-pixel texts legible on the dense panels
// that report it. A ratio the user asks for (QT_SCALE_FACTOR, QT_SCREEN_SCALE_FACTORS) is kept as
// given, and QT_SCALE_FACTOR_ROUNDING_POLICY overrides this choice. Call before the application
// object exists.
void chooseScaleRounding();

} // namespace vandrel
