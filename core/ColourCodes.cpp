/*
 * Reads texts in which '^' and the character after it form a colour code. Drawing and measuring
 * share one walk over the text, so the measured width is the distance that drawing advances. The
 * two stripping functions scan on their own and treat doubled carets differently: "^^1a" becomes
 * "1a" in cleanstr and "^a" in WebName.
 */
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

namespace {
// Calls shown(character, colour) for each character the text shows, in order.
template <class Shown> void forEachShown(const std::string& text, bool selected, Shown shown) {
    // '7' has no case in the palette, so the text starts in the row's default colour.
    Colour current = paletteColour('7', selected);
    bool pending = false;
    const size_t n = text.size();
    for (size_t i = 0; i < n; ++i) {
        // A caret followed by another caret, or at the end of the text, is shown itself: "^^1a"
        // shows "^a", with the 'a' in colour 1.
        if (text[i] == '^' && i + 1 < n && text[i + 1] != '^') {
            pending = true;
        } else if (pending) {
            current = paletteColour(text[i], selected);
            pending = false;
        } else {
            shown(std::string(1, text[i]), current);
        }
    }
}
} // namespace

void ServsTextOut(Canvas& canvas, int x, int y, bool selected, const std::string& text) {
    if (!selected) canvas.setFillColour(kWhite);
    forEachShown(text, selected, [&](const std::string& ch, Colour colour) {
        canvas.setFontColour(colour);
        canvas.textOut(x, y, ch);
        x += canvas.textWidth(ch) + 1;
    });
}

int ServsTextWidth(Canvas& canvas, const std::string& text) {
    int width = 0;
    // Selection changes colours only, so false gives the right width for a selected row too.
    forEachShown(text, false,
                 [&](const std::string& ch, Colour) { width += canvas.textWidth(ch) + 1; });
    return width;
}

std::string cleanstr(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    bool skip = false;
    // The character after a caret goes whatever it is, a second caret included; a caret at the end
    // goes too.
    for (char c : text) {
        if (skip)
            skip = false;
        else if (c == '^')
            skip = true;
        else
            out += c;
    }
    return out;
}

std::string WebName(const std::string& text) {
    std::string s = text;
    const unsigned rounds = uint8_t(text.size()); // an 8-bit count: 256 characters give 0
    // c is 1-based, as in the original string indexing.
    size_t c = 1;
    // The position moves on after a removal as well, so a code directly behind a removed one
    // stays: "^1^2a" gives "^2a".
    for (unsigned r = 0; r < rounds; ++r, ++c) {
        if (s.size() > 2 && c < s.size() && s[c - 1] == '^' && s[c] != '^') s.erase(c - 1, 2);
    }
    return s;
}

} // namespace vandrel
