#pragma once
#include "platform/ports/Canvas.h"
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vandrel {

// A canvas that keeps the drawing as a display list instead of pixels, so a redraw costs only
// the recording; the widget rasterises the list once per frame with replay(). Text widths come
// from a per-byte table of the real font (no kerning: the list draws one character at a time),
// each byte measured when a text first holds it: bytes never shown load nothing of the font,
// nor a fallback font for a character it lacks.
class RecordedPicture : public Canvas {
  public:
    using Widths = std::array<int, 256>;
    // The width of one byte.
    using Measure = std::function<int(uint8_t byte)>;

    // Each byte as the real canvas measures it alone.
    static Measure alone(Canvas& real);

    // Starts as a white surface.
    RecordedPicture(int width, int height, Measure measure);

    void setFontColour(Colour c) override { font_ = c; }
    void setFillColour(Colour c) override { fill_ = c; }
    void textOut(int x, int y, const std::string& text) override;
    int textWidth(const std::string& text) override;
    // A fill that covers the whole surface hides everything before it: the list restarts there.
    void fillRect(int left, int top, int right, int bottom) override;
    // The surface's new height: what is drawn stays, a new part below it is white.
    void setHeight(int height);
    int width() const override { return width_; }
    int height() const override { return height_; }

    // Draws the picture onto a canvas of the same size; the result is the whole picture.
    void replay(Canvas& target) const;
    // Changes whenever the picture changes.
    uint64_t version() const { return version_; }
    size_t commandCount() const { return commands_.size(); }

  private:
    enum class Op : uint8_t { Font, Fill, Rect, Text };
    // Rect: a..d = left, top, right, bottom. Text: a, b = x, y; c, d = offset, length in text_.
    // Font, Fill: a = colour.
    struct Command {
        Op op;
        int32_t a, b, c, d;
    };

    void push(Op op, int32_t a, int32_t b = 0, int32_t c = 0, int32_t d = 0);
    void syncFill();
    void restart();

    int width_, height_;
    Measure measure_;
    Widths widths_; // -1: not measured yet
    std::vector<Command> commands_;
    std::string text_;
    Colour font_ = kInitialFont, fill_ = kInitialFill;
    // The colours in force at the end of the list; `known` false until the list sets them.
    Colour listFont_ = 0, listFill_ = 0;
    bool listFontKnown_ = false, listFillKnown_ = false;
    uint64_t version_ = 0;

    static constexpr Colour kInitialFont = 0x000000;
    static constexpr Colour kInitialFill = 0xFFFFFF;
};

} // namespace vandrel
