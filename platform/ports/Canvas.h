#pragma once
#include <cstdint>
#include <string>

namespace vandrel {

// Colours as the program stores them: 0x00BBGGRR.
using Colour = uint32_t;

// The drawing operations the list surface offers. Texts are CP1251 bytes.
class Canvas {
  public:
    virtual ~Canvas() = default;
    virtual void setFontColour(Colour c) = 0;
    virtual void setFillColour(Colour c) = 0;
    // Draws the text with its top-left at (x, y), its background in the fill colour.
    virtual void textOut(int x, int y, const std::string& text) = 0;
    virtual int textWidth(const std::string& text) = 0;
    // Fills [left, right) x [top, bottom) in the fill colour, no outline.
    virtual void fillRect(int left, int top, int right, int bottom) = 0;
    virtual int width() const = 0;
    virtual int height() const = 0;
};

} // namespace vandrel
