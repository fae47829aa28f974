#include "app/ToolbarPictures.h"
#include <QFont>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace vandrel {

namespace {

struct Look {
    QColor top, middle, bottom, border;
};
const Look kNormal{QColor(0xB4, 0x2C, 0x24), QColor(0x80, 0x14, 0x10), QColor(0x50, 0x08, 0x06),
                   QColor(0x2A, 0x04, 0x02)};
const Look kHot{QColor(0xFF, 0xC0, 0x60), QColor(0xF5, 0x82, 0x14), QColor(0xC0, 0x52, 0x00),
                QColor(0x70, 0x30, 0x00)};

// One label size for all buttons: the largest bold size at which the longest label fits.
QFont labelFont() {
    QFont f("Tahoma");
    f.setBold(true);
    for (int px = 13; px > 6; --px) {
        f.setPixelSize(px);
        if (QFontMetrics(f).horizontalAdvance("REFRESH") <= 58) break;
    }
    return f;
}

QImage buttonPicture(const QString& label, const Look& look) {
    QImage img(kPictureSize, kPictureSize, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF oval(1.5, 1.5, kButtonWidth - 3.0, kButtonHeight - 3.0);

    QLinearGradient fill(oval.topLeft(), oval.bottomLeft());
    fill.setColorAt(0.0, look.top);
    fill.setColorAt(0.5, look.middle);
    fill.setColorAt(1.0, look.bottom);
    p.setPen(QPen(look.border, 1.2));
    p.setBrush(fill);
    p.drawEllipse(oval);

    // A soft gloss over the upper half.
    QLinearGradient gloss(oval.topLeft(), QPointF(oval.left(), oval.center().y()));
    gloss.setColorAt(0.0, QColor(255, 255, 255, 90));
    gloss.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(gloss);
    p.drawEllipse(oval.adjusted(7, 1.5, -7, -oval.height() / 2 + 1));

    // The label as an outline, filled and stroked, so it is heavy whatever bold face exists.
    QPainterPath text;
    text.addText(0, 0, labelFont(), label);
    const QRectF box = text.boundingRect();
    text.translate(oval.center() - box.center());
    p.setBrush(QColor(0, 0, 0, 150));
    p.setPen(QPen(QColor(0, 0, 0, 150), 0.7));
    p.drawPath(text.translated(0.8, 0.9));
    p.setBrush(QColor(0xFF, 0xF6, 0xE8));
    p.setPen(QPen(QColor(0xFF, 0xF6, 0xE8), 0.7));
    p.drawPath(text);
    return img;
}

QImage arrowPicture(bool up) {
    QImage img(kArrowCell, kArrowCell, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    const QRgb grey = qRgb(0x84, 0x84, 0x84);
    for (int row = 0; row < kArrowHeight; ++row) {
        const int half = up ? row : kArrowHeight - 1 - row; // 0 at the tip
        for (int x = 3 - half; x <= 3 + half; ++x)
            img.setPixel(x, row, grey);
    }
    return img;
}

} // namespace

const std::vector<QImage>& ilImages() {
    static const std::vector<QImage> pictures = [] {
        const char* labels[] = {"SETUP", "REFRESH", "FIGHT", "COPY", "ABOUT"};
        std::vector<QImage> v;
        for (const char* label : labels) {
            v.push_back(buttonPicture(label, kHot));
            v.push_back(buttonPicture(label, kNormal));
        }
        return v;
    }();
    return pictures;
}

const std::vector<QImage>& ilArrows() {
    static const std::vector<QImage> pictures{arrowPicture(false), arrowPicture(true)};
    return pictures;
}

} // namespace vandrel
