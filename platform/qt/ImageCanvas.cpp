#include "platform/qt/ImageCanvas.h"
#include "core/Cp1251.h"
#include "platform/qt/StoredColour.h"
#include <QFontMetrics>
#include <QPainter>
#include <QStaticText>
#include <array>

namespace vandrel {

namespace {
QString toQString(const std::string& text) {
    QString s(qsizetype(text.size()), Qt::Uninitialized);
    for (size_t i = 0; i < text.size(); ++i)
        s[qsizetype(i)] = QChar(cp1251Char(uint8_t(text[i])));
    return s;
}
} // namespace

struct ImageCanvas::Impl {
    Impl(QImage& img, const QFont& f) : image(img), font(f), metrics(f, &img) {
        charWidths.fill(-1);
    }

    // One painter for as long as the canvas draws; begun at the first drawing call.
    QPainter* painter() {
        if (!p.isActive() && !image.isNull() && p.begin(&image)) p.setFont(font);
        return p.isActive() ? &p : nullptr;
    }

    QImage& image;
    QFont font;
    QFontMetrics metrics;
    QPainter p;
    QColor fontColour{Qt::black};
    QColor fillColour{Qt::white};
    // The list draws one character at a time: single bytes are measured and laid out once.
    std::array<int, 256> charWidths;
    std::array<QStaticText, 256> charTexts;
    std::array<bool, 256> charTextsReady{};
};

ImageCanvas::ImageCanvas(QImage& image, const QFont& font) : d_(new Impl(image, font)) {}

ImageCanvas::~ImageCanvas() {
    delete d_;
}

void ImageCanvas::end() {
    if (d_->p.isActive()) d_->p.end();
}

void ImageCanvas::setFontColour(Colour c) {
    d_->fontColour = toQColor(c);
}
void ImageCanvas::setFillColour(Colour c) {
    d_->fillColour = toQColor(c);
}

void ImageCanvas::textOut(int x, int y, const std::string& text) {
    QPainter* p = d_->painter();
    if (!p || text.empty()) return;
    const int w = textWidth(text), h = d_->metrics.height();
    // Rows scrolled out of the surface cost nothing to skip, and much to draw. The margin
    // leaves room for ink that overhangs its box.
    const int m = h;
    if (x >= width() + m || y >= height() + m || x + w + m <= 0 || y + h + m <= 0) return;
    p->fillRect(x, y, w, h, d_->fillColour);
    // A pen change resets the painter's pen state; the renderer sets the colour per character.
    if (p->pen().color() != d_->fontColour) p->setPen(d_->fontColour);
    if (text.size() > 1) {
        p->drawText(x, y + d_->metrics.ascent(), toQString(text));
        return;
    }
    const uint8_t b = uint8_t(text[0]);
    QStaticText& glyph = d_->charTexts[b];
    if (!d_->charTextsReady[b]) {
        glyph.setText(toQString(text));
        glyph.setTextFormat(Qt::PlainText);
        glyph.prepare(QTransform(), d_->font);
        d_->charTextsReady[b] = true;
    }
    p->drawStaticText(x, y, glyph);
}

int ImageCanvas::textWidth(const std::string& text) {
    if (text.size() == 1) {
        int& w = d_->charWidths[uint8_t(text[0])];
        if (w < 0) w = d_->metrics.horizontalAdvance(toQString(text));
        return w;
    }
    return d_->metrics.horizontalAdvance(toQString(text));
}

void ImageCanvas::fillRect(int left, int top, int right, int bottom) {
    QPainter* p = d_->painter();
    if (!p || right <= left || bottom <= top) return;
    p->fillRect(QRect(left, top, right - left, bottom - top), d_->fillColour);
}

int ImageCanvas::width() const {
    return int(d_->image.deviceIndependentSize().width());
}
int ImageCanvas::height() const {
    return int(d_->image.deviceIndependentSize().height());
}

} // namespace vandrel
