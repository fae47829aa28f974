/*
 * Draws and measures colour-coded text one character at a time. Both functions walk the text
 * through forEachShown and advance by the same rule, so a measured width matches what is drawn.
 */
#include "app/ColouredText.h"
#include "core/ColourCodes.h"

namespace vandrel {

Colour paletteColour(char code, bool selected) {
    switch (code) {
    case '0':
        return 0x000000;
    case '1':
        return 0x0000FF;
    case '2':
        return 0x00FF24;
    case '3':
        // Codes 3 and 4 have a second shade for the selected row; the other listed codes look the
        // same on both.
        return selected ? 0x00FFFF : 0x00DCDB;
    case '4':
        return selected ? 0xC10900 : 0xFF0000;
    case '5':
        return 0xFFFF00;
    case '6':
        return 0xFF00FF;
    case '!':
        return 0xAAAAAA;
    case '#':
        return 0xEB9D07;
    default:
        return selected ? kWhite : kBlack;
    }
}

void colouredTextOut(Canvas& canvas, int x, int y, bool selected, const std::string& text) {
    if (!selected) canvas.setFillColour(kWhite);
    forEachShown(text, [&](char c, char code) {
        const std::string ch(1, c);
        canvas.setFontColour(paletteColour(code, selected));
        canvas.textOut(x, y, ch);
        // The extra pixel follows the last character too: three characters 6 pixels wide advance x
        // by 21.
        x += canvas.textWidth(ch) + 1;
    });
}

int colouredTextWidth(Canvas& canvas, const std::string& text) {
    int width = 0;
    forEachShown(text, [&](char c, char) { width += canvas.textWidth(std::string(1, c)) + 1; });
    return width;
}

} // namespace vandrel
