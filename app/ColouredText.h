#pragma once
// Colour-coded texts on a canvas: the palette of the codes and the list's way of drawing them.
#include "platform/ports/Canvas.h"
#include <string>

namespace vandrel {

constexpr Colour kWhite = 0xFFFFFF;
constexpr Colour kBlack = 0x000000;

// Palette colour of a code character; the row's default colour for characters without one.
Colour paletteColour(char code, bool selected);

// Draws a colour-coded text one character at a time, each a pixel further apart than in one
// piece. Leaves the font colour, and on an ordinary row the fill colour (white), as it set them.
void colouredTextOut(Canvas& canvas, int x, int y, bool selected, const std::string& text);
// How far colouredTextOut advances over the text.
int colouredTextWidth(Canvas& canvas, const std::string& text);

} // namespace vandrel
