#include "platform/qt/ProgramIcon.h"
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <iterator>

namespace vandrel {

namespace {
constexpr qreal kDesignSize = 32; // the picture is laid out on a 32 x 32 grid
} // namespace

void paintProgramIcon(QPainter& p, int size) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / kDesignSize, size / kDesignSize);
    // The toolbar's colours: an orange ring on dark red, on the toolbar's slate.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x51, 0x5F, 0x71));
    p.drawRoundedRect(QRectF(0, 0, kDesignSize, kDesignSize), 6, 6);
    p.setPen(QPen(QColor(0xFF, 0x8C, 0x00), 2.5));
    p.setBrush(QColor(0x8B, 0x00, 0x00));
    p.drawEllipse(QRectF(3, 3, 26, 26));
    // The letter: DejaVu Sans Bold's V at 18 pixels, centred (in 64ths of a pixel, as its
    // outline came), kept as a polygon so that drawing it loads no font and it looks the same
    // wherever it is shown.
    static constexpr QPointF letter[] = {
        {9.125, 9.4375},  {12.515625, 9.4375},  {16.0, 19.125},      {19.46875, 9.4375},
        {22.875, 9.4375}, {18.015625, 22.5625}, {13.984375, 22.5625}};
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPolygon(letter, int(std::size(letter)));
    p.restore();
}

namespace {

// The picture drawn at the size asked for, when it is asked for: the icon keeps no pixels, and
// a size nobody shows is never drawn.
class ProgramIconEngine : public QIconEngine {
  public:
    void paint(QPainter* p, const QRect& rect, QIcon::Mode, QIcon::State) override {
        const int size = qMin(rect.width(), rect.height());
        p->save();
        p->translate(rect.x() + (rect.width() - size) / 2, rect.y() + (rect.height() - size) / 2);
        paintProgramIcon(*p, size);
        p->restore();
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        paint(&p, QRect(QPoint(), size), mode, state);
        return pixmap;
    }
    // The design size at the usual device pixel ratios, for those that take the sizes offered
    // (the window manager's list of icons).
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        for (qreal ratio : {1.0, 1.25, 1.5, 2.0, 3.0, 4.0})
            sizes.append(QSize(qRound(kDesignSize * ratio), qRound(kDesignSize * ratio)));
        return sizes;
    }
    QIconEngine* clone() const override { return new ProgramIconEngine; }
};

} // namespace

QIcon programIcon() {
    return QIcon(new ProgramIconEngine);
}

} // namespace vandrel
