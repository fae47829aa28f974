/*
 * Paints two small pictures with QPainter in logical coordinates, on images that ratioImage makes
 * for the pixel ratio. The tick lies on a transparent ground, while the banner is opaque and built
 * from back to front: sky, glow, blocks, cross-hair, text. The order of the steps decides what
 * covers what.
 */
#include "app/DialogPictures.h"
#include "platform/qt/RatioImage.h"
#include <QCoreApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace vandrel {

namespace {

// A text as a filled outline with a drop shadow, so it is heavy whatever face is found.
void shadowedText(QPainter& p, const QFont& font, const QString& text, QPointF baseline,
                  const QColor& colour) {
    QPainterPath path;
    path.addText(baseline, font, text);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 140));
    // The shadow goes first, 1.5 pixels right and down, so that the text drawn after it covers all
    // but its edge.
    p.drawPath(path.translated(1.5, 1.5));
    p.setBrush(colour);
    p.drawPath(path);
}

QFont bannerFont(int pixels, bool bold) {
    QFont f("Tahoma");
    f.setStyleHint(QFont::SansSerif);
    // A size in pixels, not points, keeps the text in step with the coordinates around it whatever
    // the screen's DPI.
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

} // namespace

QImage okPicture(qreal ratio) {
    QImage img = ratioImage({16, 16}, ratio, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath tick;
    tick.moveTo(2.5, 8.5);
    tick.lineTo(6.5, 12.5);
    tick.lineTo(13.5, 3.5);
    p.setBrush(Qt::NoBrush);
    // The same path is stroked twice: 3.6 wide in dark green, then 2.0 wide in light green, which
    // leaves a dark edge of 0.8 on each side.
    p.setPen(QPen(QColor(0x00, 0x40, 0x00), 3.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(tick);
    p.setPen(QPen(QColor(0x20, 0xA0, 0x20), 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(tick);
    return img;
}

QImage aboutBanner(qreal ratio) {
    QImage img = ratioImage({kBannerWidth, kBannerHeight}, ratio, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);

    // Dusk: the dialog's blue-grey deepening to near black, a warm glow low on the left.
    QLinearGradient sky(0, 0, 0, kBannerHeight);
    sky.setColorAt(0.0, QColor(0x1C, 0x22, 0x2C));
    sky.setColorAt(0.7, QColor(0x3A, 0x45, 0x55));
    sky.setColorAt(1.0, QColor(0x52, 0x5F, 0x70));
    const QRect all(0, 0, kBannerWidth, kBannerHeight);
    p.fillRect(all, sky);
    // The glow fades to nothing 90 pixels from its centre, so filling the whole banner with it
    // leaves the sky beyond unchanged.
    QRadialGradient glow(QPointF(62, 96), 90);
    glow.setColorAt(0.0, QColor(0xF5, 0x82, 0x14, 150));
    glow.setColorAt(1.0, QColor(0xF5, 0x82, 0x14, 0));
    p.fillRect(all, glow);

    // A low skyline of blocks, like the levels of a 2D shooter.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x14, 0x18, 0x1F));
    // Each row is x, y, width and height. Every block starts where the one before ends (0 + 40 =
    // 40, 40 + 26 = 66) and reaches the bottom edge (100 + 21 = 121), so a changed width or top
    // needs its neighbours or its height changed too.
    const int blocks[][4] = {{0, 100, 40, 21},  {40, 88, 26, 33},   {66, 104, 50, 17},
                             {116, 94, 18, 27}, {134, 108, 70, 13}, {204, 98, 30, 23},
                             {234, 106, 87, 15}};
    for (const auto& b : blocks)
        p.drawRect(b[0], b[1], b[2], b[3]);

    // The cross-hair.
    const QPointF c(62, 56);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0xFF, 0xC0, 0x60), 2.5));
    p.drawEllipse(c, 34, 34);
    p.setPen(QPen(QColor(0xFF, 0xC0, 0x60), 1.5));
    p.drawEllipse(c, 18, 18);
    // Four arms from 8 to 42 pixels out: they cross both rings, at 18 and 34, and leave a gap
    // around the dot of radius 3.5.
    for (const QPointF d : {QPointF(1, 0), QPointF(-1, 0), QPointF(0, 1), QPointF(0, -1)})
        p.drawLine(c + d * 8, c + d * 42);
    p.setBrush(QColor(0xE0, 0x30, 0x20));
    p.setPen(Qt::NoPen);
    p.drawEllipse(c, 3.5, 3.5);

    // The name and what it does.
    shadowedText(p, bannerFont(40, true), "NFK", QPointF(112, 52), QColor(0xB4, 0x2C, 0x24));
    shadowedText(p, bannerFont(30, true), "Vandrel", QPointF(112, 82), QColor(0xF8, 0xF8, 0xF4));
    // A free function has no tr of its own, so the translation context is named by hand.
    shadowedText(
        p, bannerFont(12, false),
        QCoreApplication::translate("vandrel::AboutDialog", "server browser for Need For Kill"),
        QPointF(114, 99), QColor(0xDD, 0xC3, 0xB0));
    return img;
}

} // namespace vandrel
