// Colour-coded texts and CP1251, each checked against a plain reading of its rule.
#include "app/ColouredText.h"
#include "core/ColourCodes.h"
#include "core/Cp1251.h"
#include "tests/support/RecordingCanvas.h"
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>

using namespace vandrel;
using namespace vandrel::test;

namespace {

void expect(bool ok) {
    if (!ok) std::abort();
}

bool startsCode(const std::string& s, size_t i) {
    return s[i] == '^' && i + 1 < s.size() && s[i + 1] != '^';
}

// Every caret goes with the character after it.
std::string plainClean(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i)
        if (s[i] == '^')
            ++i;
        else
            out += s[i];
    return out;
}

// An 8-bit count of steps over the text, deleting a code found at each step's position.
std::string plainWebName(std::string s) {
    const unsigned steps = s.size() % 256;
    for (size_t c = 1, step = 0; step < steps; ++step, ++c)
        if (s.size() > 2 && c < s.size() && s[c - 1] == '^' && s[c] != '^') s.erase(c - 1, 2);
    return s;
}

void checkRenderer(const std::string& text, bool selected) {
    RecordingCanvas canvas;
    canvas.fill = 0x123456;
    colouredTextOut(canvas, 3, 7, selected, text);
    std::string drawn;
    Colour colour = selected ? kWhite : kBlack;
    size_t at = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (startsCode(text, i)) {
            colour = paletteColour(text[++i], selected);
            continue;
        }
        expect(at < canvas.texts.size());
        const DrawnText& t = canvas.texts[at++];
        expect(t.text == std::string(1, text[i]) && t.font == colour && t.y == 7);
        expect(t.fill == (selected ? 0x123456 : kWhite));
        drawn += text[i];
    }
    expect(at == canvas.texts.size());
    // Each character a pixel further on than the one before ends.
    for (size_t i = 1; i < canvas.texts.size(); ++i)
        expect(canvas.texts[i].x == canvas.texts[i - 1].x + 6 + 1);
}

bool validUtf8(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        const auto b = uint8_t(s[i]);
        const size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : 0;
        if (n == 0 || i + n > s.size()) return false;
        for (size_t k = 1; k < n; ++k)
            if ((uint8_t(s[i + k]) >> 6) != 2) return false;
        i += n;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    expect(stripColourCodes(text) == plainClean(text));
    expect(webName(text) == plainWebName(text));
    checkRenderer(text, false);
    checkRenderer(text, true);

    // Every CP1251 byte has a character, and the character its byte.
    const std::string utf8 = cp1251ToUtf8(text);
    expect(validUtf8(utf8));
    expect(utf8ToCp1251(utf8) == text);
    // Any bytes taken as UTF-8 give one byte per character at most.
    const std::string back = utf8ToCp1251(text);
    expect(back.size() <= text.size());
    expect(validUtf8(cp1251ToUtf8(back)));
    return 0;
}
