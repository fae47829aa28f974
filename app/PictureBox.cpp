#include "app/PictureBox.h"
#include "platform/qt/RatioImage.h"
#include <QMouseEvent>
#include <QPainter>

namespace vandrel {

PictureBox::PictureBox(QWidget* parent, const QRect& geometry) : QWidget(parent) {
    setGeometry(geometry);
    setMouseTracking(true); // moves are reported without a pressed button, too
    draw();
}

const QImage& PictureBox::image() {
    if (!qFuzzyCompare(image_.devicePixelRatio(), devicePixelRatioF())) draw();
    return image_;
}

void PictureBox::setPicture(Picture picture) {
    picture_ = std::move(picture);
    draw();
    update();
}

void PictureBox::draw() {
    const qreal ratio = devicePixelRatioF();
    image_ = ratioImage(size(), ratio, QImage::Format_ARGB32_Premultiplied);
    image_.fill(Qt::transparent);
    if (picture_) QPainter(&image_).drawImage(0, 0, picture_(ratio));
}

void PictureBox::paintEvent(QPaintEvent*) {
    QPainter(this).drawImage(0, 0, image());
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
