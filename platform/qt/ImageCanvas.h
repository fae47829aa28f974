#pragma once
#include "platform/ports/Canvas.h"
#include <QFont>
#include <QImage>

namespace vandrel {

// The real canvas: draws on a QImage with the given font. (Implementation: core helper.)
class ImageCanvas : public Canvas {
public:
    ImageCanvas(QImage& image, const QFont& font);
    ~ImageCanvas() override;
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
