#include "platform/qt/ImageCanvas.h"
#include "core/Cp1251.h"
#include <QFontMetrics>
#include <QPainter>
#include <array>

namespace vandrel {

namespace {
QColor toQColor(Colour c) {
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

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
    // The list draws one character at a time: widths of single bytes are measured once.
    std::array<int, 256> charWidths;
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
    p->fillRect(x, y, textWidth(text), d_->metrics.height(), d_->fillColour);
    p->setPen(d_->fontColour);
    p->drawText(x, y + d_->metrics.ascent(), toQString(text));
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
    return d_->image.width();
}
int ImageCanvas::height() const {
    return d_->image.height();
}

} // namespace vandrel
