/*
 * Stands in for a drawing surface. The colour setters only change the current colours, and each
 * later text or rectangle is stored with the colours in force at that moment. Texts and rectangles
 * go into separate lists, so the order between a text and a rectangle is not kept.
 */
#pragma once
// A canvas that records what is drawn, for tests of the renderers.
#include "platform/ports/Canvas.h"
#include <string>
#include <vector>

namespace vandrel::test {

struct DrawnText {
    int x, y;
    std::string text;
    Colour font, fill;
};
struct FilledRect {
    int left, top, right, bottom;
    Colour fill;
};

class RecordingCanvas : public Canvas {
  public:
    explicit RecordingCanvas(int w = 490, int h = 178, int charWidth = 6)
        : w_(w), h_(h), charWidth_(charWidth) {}

    void setFontColour(Colour c) override { font = c; }
    void setFillColour(Colour c) override { fill = c; }
    void textOut(int x, int y, const std::string& t) override {
        texts.push_back({x, y, t, font, fill});
    }
    // Counts bytes, not glyphs: with the default width of 6, "dm2" is 18 wide.
    int textWidth(const std::string& t) override { return int(t.size()) * charWidth_; }
    void fillRect(int l, int t, int r, int b) override { rects.push_back({l, t, r, b, fill}); }
    int width() const override { return w_; }
    int height() const override { return h_; }

    // All drawn characters in drawing order.
    std::string joined() const {
        std::string s;
        for (const auto& t : texts)
            s += t.text;
        return s;
    }
    // The current font and fill colours survive a clear.
    void clear() {
        texts.clear();
        rects.clear();
    }

    Colour font = 0, fill = 0xFFFFFF;
    std::vector<DrawnText> texts;
    std::vector<FilledRect> rects;

  private:
    int w_, h_, charWidth_;
};

} // namespace vandrel::test
