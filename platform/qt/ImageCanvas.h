#pragma once
#include "platform/ports/Canvas.h"
#include <QFont>
#include <QImage>

namespace vandrel {

// The real canvas: draws on a QImage with the given font. One QPainter stays active on the
// image from the first drawing call until end() or the canvas's end; call end() before the
// image is copied or shown if the canvas lives on. Drawing after end() begins a new painter.
// Single characters are measured and laid out once per canvas; give fonts in pixel sizes, as
// the ones of Fonts.h are, so that this layout matches the image's. Coordinates and sizes are
// logical pixels: an image of a device pixel ratio above 1 gets its text and fills at that
// ratio.
class ImageCanvas : public Canvas {
  public:
    ImageCanvas(QImage& image, const QFont& font);
    ~ImageCanvas() override;
    ImageCanvas(const ImageCanvas&) = delete;
    ImageCanvas& operator=(const ImageCanvas&) = delete;
    void end();
    void setFontColour(Colour c) override;
    void setFillColour(Colour c) override;
    void textOut(int x, int y, const std::string& text) override;
    int textWidth(const std::string& text) override;
    void fillRect(int left, int top, int right, int bottom) override;
    int width() const override;
    int height() const override;

  private:
    struct Impl;
    Impl* d_;
};

} // namespace vandrel
