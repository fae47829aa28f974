/*
 * Checks how text with caret colour codes is drawn: which characters appear, in which colour, at
 * which place and over which fill. A recording canvas takes the place of a real one, and draw
 * reduces its record to pairs of text and font colour. A second canvas varies the character widths
 * to test the advance. The fill is state shared between calls, so tests set it before drawing.
 */
#include "app/ColouredText.h"
#include "tests/support/RecordingCanvas.h"
#include <gtest/gtest.h>

using namespace vandrel;
using namespace vandrel::test;

namespace {
// The red part is the low byte and the blue part the high one, so 0x0000FF is red and 0xFF0000
// blue.
constexpr Colour kRed = 0x0000FF, kGreen = 0x00FF24, kDarkYellow = 0x00DCDB, kYellow = 0x00FFFF,
                 kBlue = 0xFF0000, kDarkBlue = 0xC10900, kCyan = 0xFFFF00, kMagenta = 0xFF00FF,
                 kGrey = 0xAAAAAA, kSky = 0xEB9D07;
constexpr Colour kSelectedFill = 0xA89587;

using Drawn = std::vector<std::pair<std::string, Colour>>;

// Each drawn piece with its font colour.
Drawn draw(const std::string& text, bool selected) {
    RecordingCanvas c;
    c.fill = kSelectedFill;
    colouredTextOut(c, 0, 0, selected, text);
    Drawn out;
    for (const auto& t : c.texts)
        out.emplace_back(t.text, t.font);
    return out;
}

// Widths that differ per character, so the advance shows which character was measured.
class VaryingWidthCanvas : public RecordingCanvas {
  public:
    int textWidth(const std::string& t) override {
        int w = 0;
        // Gives 3 to 7 pixels: 'a' (97) is 5 wide, 'b' (98) is 6.
        for (char c : t)
            w += 3 + uint8_t(c) % 5;
        return w;
    }
};
} // namespace

TEST(ColouredText, RendererReadsCodesLeftToRight) {
    const Colour W = kWhite, B = kBlack;
    struct Case {
        std::string text;
        bool selected;
        Drawn drawn;
    };
    // A caret before another caret is drawn, and the second one starts a code of its own: "^^1x"
    // gives "^" and a red "x", while "a^^b" loses its "b" to the code "^b". A caret at the very
    // end is drawn. An unknown code such as "^9" disappears and returns to the row's plain colour,
    // black or, when selected, white.
    const Case cases[] = {
        {"^1Red^7Fox",
         false,
         {{"R", kRed}, {"e", kRed}, {"d", kRed}, {"F", B}, {"o", B}, {"x", B}}},
        {"^1R^7F", true, {{"R", kRed}, {"F", W}}},
        {"^^1x", false, {{"^", B}, {"x", kRed}}},
        {"a^^b", false, {{"a", B}, {"^", B}}},
        {"ab^", false, {{"a", B}, {"b", B}, {"^", B}}},
        {"x^", true, {{"x", W}, {"^", W}}},
        {"^^", false, {{"^", B}, {"^", B}}},
        {"^1^2Fox", false, {{"F", kGreen}, {"o", kGreen}, {"x", kGreen}}},
        {"a^1^2", false, {{"a", B}}},
        {"^1", false, {}},
        {"", false, {}},
        {"^9abc", false, {{"a", B}, {"b", B}, {"c", B}}},
        {"^9a", true, {{"a", W}}},
        {"^3go", false, {{"g", kDarkYellow}, {"o", kDarkYellow}}},
        {"^3go", true, {{"g", kYellow}, {"o", kYellow}}},
        {"^4a", false, {{"a", kBlue}}},
        {"^4a", true, {{"a", kDarkBlue}}},
        {"^0a^5b^6c^!d^#e",
         true,
         {{"a", B}, {"b", kCyan}, {"c", kMagenta}, {"d", kGrey}, {"e", kSky}}},
        {"^2a^ b", false, {{"a", kGreen}, {"b", B}}}, // a space is a code too
    };
    for (const auto& c : cases)
        EXPECT_EQ(draw(c.text, c.selected), c.drawn) << c.text << (c.selected ? " selected" : "");
}

TEST(ColouredText, RendererPlacesEachCharacterOnePixelFurther) {
    VaryingWidthCanvas c;
    colouredTextOut(c, 10, 23, false, "^1ab^2c");
    ASSERT_EQ(c.texts.size(), 3u);
    const int wa = c.textWidth("a"), wb = c.textWidth("b");
    // Codes take no room. With widths 5 and 6 the characters stand at 10, 16 and 23.
    EXPECT_EQ(c.texts[0].x, 10);
    EXPECT_EQ(c.texts[1].x, 10 + wa + 1);
    EXPECT_EQ(c.texts[2].x, 10 + wa + 1 + wb + 1);
    for (const auto& t : c.texts)
        EXPECT_EQ(t.y, 23);
}

TEST(ColouredText, OrdinaryRowsSetAWhiteFillSelectedRowsKeepTheCallers) {
    RecordingCanvas c;
    c.fill = kSelectedFill;
    colouredTextOut(c, 0, 0, true, "ab");
    EXPECT_EQ(c.texts[0].fill, kSelectedFill);
    EXPECT_EQ(c.fill, kSelectedFill);
    colouredTextOut(c, 0, 0, false, "");
    EXPECT_EQ(c.fill, kWhite); // also with nothing to draw, and for what comes next
    // The call before left the fill white, so it is set again; otherwise the next check would pass
    // without the renderer doing anything.
    c.fill = kSelectedFill;
    colouredTextOut(c, 0, 0, false, "^1x");
    EXPECT_EQ(c.texts.back().fill, kWhite);
    EXPECT_EQ(c.font, kRed); // the font colour is left as the last character had it
}
