#include "app/ToolbarPictures.h"
#include "platform/qt/RatioImage.h"
#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>
#include <map>

namespace vandrel {

namespace {

struct Look {
    QColor top, middle, bottom, border;
};
const Look kNormal{QColor(0xB4, 0x2C, 0x24), QColor(0x80, 0x14, 0x10), QColor(0x50, 0x08, 0x06),
                   QColor(0x2A, 0x04, 0x02)};
const Look kHot{QColor(0xFF, 0xC0, 0x60), QColor(0xF5, 0x82, 0x14), QColor(0xC0, 0x52, 0x00),
                QColor(0x70, 0x30, 0x00)};

// The room a label has across the oval.
constexpr int kLabelRoom = 58;

// One label size for all buttons: the largest bold size at which the longest label fits,
// found once.
QFont labelFont() {
    QFont f("Tahoma");
    f.setBold(true);
    static const int pixels = [f]() mutable {
        int px = 13;
        for (; px > 6; --px) {
            f.setPixelSize(px);
            if (QFontMetrics(f).horizontalAdvance("REFRESH") <= kLabelRoom) break;
        }
        return px;
    }();
    f.setPixelSize(pixels);
    return f;
}

// The English labels, in the order of ilImages.
const char* const kLabels[] = {
    //: A button picture: at most 58 pixels wide in 12-pixel bold Tahoma (68 drawn narrower),
    //: else the English stays.
    QT_TRANSLATE_NOOP("vandrel::Toolbar", "SETUP"),
    //: A button picture: at most 58 pixels wide in 12-pixel bold Tahoma (68 drawn narrower),
    //: else the English stays.
    QT_TRANSLATE_NOOP("vandrel::Toolbar", "REFRESH"),
    //: A button picture: at most 58 pixels wide in 12-pixel bold Tahoma (68 drawn narrower),
    //: else the English stays.
    QT_TRANSLATE_NOOP("vandrel::Toolbar", "FIGHT"),
    //: A button picture: at most 58 pixels wide in 12-pixel bold Tahoma (68 drawn narrower),
    //: else the English stays.
    QT_TRANSLATE_NOOP("vandrel::Toolbar", "COPY"),
    //: A button picture: at most 58 pixels wide in 12-pixel bold Tahoma (68 drawn narrower),
    //: else the English stays.
    QT_TRANSLATE_NOOP("vandrel::Toolbar", "ABOUT"),
};

// The label's outline on its baseline at 0, and how much narrower it is drawn to fit the room.
QPainterPath labelPath(const QString& label) {
    QPainterPath text;
    text.addText(0, 0, labelFont(), label);
    return text;
}
qreal narrowing(const QPainterPath& text) {
    const qreal width = text.boundingRect().width();
    return width > kLabelRoom ? kLabelRoom / width : 1.0;
}

QImage buttonPicture(const QString& label, const Look& look, qreal ratio) {
    QImage img =
        ratioImage({kPictureSize, kPictureSize}, ratio, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF oval(1.5, 1.5, ToolbarButton::kWidth - 3.0, ToolbarButton::kHeight - 3.0);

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
    // Centred across on its outline and down on its capitals, so that a tail (Ц, Д) or a mark
    // (Й) does not lift the word.
    QPainterPath text = labelPath(label);
    text = QTransform::fromScale(narrowing(text), 1).map(text);
    text.translate(oval.center().x() - text.boundingRect().center().x(),
                   oval.center().y() + QFontMetricsF(labelFont()).capHeight() / 2);
    p.setBrush(QColor(0, 0, 0, 150));
    p.setPen(QPen(QColor(0, 0, 0, 150), 0.7));
    p.drawPath(text.translated(0.8, 0.9));
    p.setBrush(QColor(0xFF, 0xF6, 0xE8));
    p.setPen(QPen(QColor(0xFF, 0xF6, 0xE8), 0.7));
    p.drawPath(text);
    return img;
}

// A solid triangle 7 wide and 4 high. Filled without antialiasing, its edges through the
// pixel centres leave rows of 7, 5, 3 and 1 pixels at ratio 1, and a finer staircase above.
QImage arrowPicture(bool up, qreal ratio) {
    QImage img = ratioImage({kArrowCell, kArrowCell}, ratio, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    const qreal base = up ? kArrowHeight : 0, tip = up ? 0 : kArrowHeight;
    const QPointF corners[] = {{0, base}, {7, base}, {3.5, tip}};
    QPainter p(&img);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x84, 0x84, 0x84));
    p.drawPolygon(corners, 3);
    return img;
}

} // namespace

std::vector<ButtonLabel> buttonLabels() {
    std::vector<ButtonLabel> labels;
    for (const char* english : kLabels) {
        const QString translated = QCoreApplication::translate("vandrel::Toolbar", english);
        labels.push_back({QString::fromUtf8(english), translated,
                          narrowing(labelPath(translated)) >= kNarrowest});
    }
    return labels;
}

QStringList toolbarLabels() {
    QStringList shown;
    for (const ButtonLabel& label : buttonLabels())
        shown << (label.fits ? label.translated : label.english);
    return shown;
}

const QImage& ButtonPictures::operator[](size_t index) const {
    QImage& picture = pictures_.at(index);
    if (picture.isNull())
        picture =
            buttonPicture(labels_.at(qsizetype(index / 2)), index % 2 ? kNormal : kHot, ratio_);
    return picture;
}

const ButtonPictures& ilImages(qreal ratio) {
    static std::map<std::pair<qreal, QStringList>, ButtonPictures> made;
    QStringList labels = toolbarLabels();
    return made.try_emplace(std::pair(ratio, labels), ratio, std::move(labels)).first->second;
}

const std::vector<QImage>& ilArrows(qreal ratio) {
    static std::map<qreal, std::vector<QImage>> drawn;
    auto [it, added] = drawn.try_emplace(ratio);
    if (added) it->second = {arrowPicture(false, ratio), arrowPicture(true, ratio)};
    return it->second;
}

} // namespace vandrel
