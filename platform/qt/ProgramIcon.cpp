#include "platform/qt/ProgramIcon.h"
#include <QPainter>
#include <QPixmap>

namespace vandrel {

QIcon programIcon() {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The toolbar's colours: an orange ring on dark red, on the toolbar's slate.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x51, 0x5F, 0x71));
    p.drawRoundedRect(QRectF(0, 0, 32, 32), 6, 6);
    p.setPen(QPen(QColor(0xFF, 0x8C, 0x00), 2.5));
    p.setBrush(QColor(0x8B, 0x00, 0x00));
    p.drawEllipse(QRectF(3, 3, 26, 26));
    QFont font;
    font.setBold(true);
    font.setPixelSize(18);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, 32, 32), Qt::AlignCenter, QStringLiteral("V"));
    p.end();
    return QIcon(pixmap);
}

} // namespace vandrel
