#include "app/PictureBox.h"
#include <QMouseEvent>
#include <QPainter>

namespace vandrel {

PictureBox::PictureBox(QWidget* parent, const QRect& geometry)
    : QWidget(parent), image_(geometry.size(), QImage::Format_ARGB32_Premultiplied) {
    image_.fill(Qt::transparent);
    setGeometry(geometry);
    setMouseTracking(true); // moves are reported without a pressed button, too
}

void PictureBox::setPicture(const QImage& picture) {
    image_.fill(Qt::transparent);
    QPainter(&image_).drawImage(0, 0, picture);
    update();
}

void PictureBox::paintEvent(QPaintEvent*) {
    QPainter(this).drawImage(0, 0, image_);
}

void PictureBox::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) leftDown_ = true;
    emit pressed(e->button(), e->modifiers(), e->position().toPoint());
}

void PictureBox::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || !leftDown_) return;
    leftDown_ = false;
    if (rect().contains(e->position().toPoint())) emit clicked();
}

void PictureBox::mouseDoubleClickEvent(QMouseEvent* e) {
    // The second press of a double click reports the double click, then a press; it does not
    // make a click.
    emit doubleClicked();
    emit pressed(e->button(), e->modifiers(), e->position().toPoint());
}

void PictureBox::mouseMoveEvent(QMouseEvent* e) {
    emit moved(e->position().toPoint());
}

} // namespace vandrel
