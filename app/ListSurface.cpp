/*
 * Shows a recorded picture of the list and turns mouse and wheel input into signals. Changes to
 * the picture only start a timer; the recording is replayed into a cached image when a paint needs
 * it, and later paints reuse that image until the version, size or screen ratio changes.
 */
#include "app/ListSurface.h"
#include "app/RecordedPicture.h"
#include "platform/qt/Fonts.h"
#include "platform/qt/ImageCanvas.h"
#include "platform/qt/RatioImage.h"
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QWheelEvent>

namespace vandrel {

ListSurface::ListSurface(QWidget* parent, const QRect& geometry) : QWidget(parent) {
    setGeometry(geometry);
    resetImage();
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A listing redraws the table hundreds of times a second; the screen needs one frame each 16
    // ms.
    frame_.setSingleShot(true);
    frame_.setInterval(16);
    connect(&frame_, &QTimer::timeout, this, qOverload<>(&QWidget::update));
}

void ListSurface::pictureChanged() {
    // A running timer is left alone: restarting it at each change would put the frame off for as
    // long as changes kept coming.
    if (!frame_.isActive()) frame_.start();
}

void ListSurface::setSource(const RecordedPicture* picture, const QFont& font) {
    source_ = picture;
    font_ = font;
    shownOnce_ = false;
    update();
}

void ListSurface::resetImage() {
    image_ = ratioImage(size(), devicePixelRatioF(), QImage::Format_RGB32);
    image_.fill(Qt::white);
    shownOnce_ = false;
}

const QImage& ListSurface::image() {
    // On a screen of another ratio the picture is drawn anew at that ratio, glyphs included.
    if (!qFuzzyCompare(image_.devicePixelRatio(), devicePixelRatioF())) resetImage();
    // A new image is blank, so shownOnce_ forces a replay even when the version is unchanged.
    if (source_ && (!shownOnce_ || source_->version() != shownVersion_)) {
        ImageCanvas canvas(image_, fontAtRatio(font_, image_.devicePixelRatio()));
        source_->replay(canvas);
        shownVersion_ = source_->version();
        shownOnce_ = true;
    }
    return image_;
}

void ListSurface::paintEvent(QPaintEvent*) {
    QPainter(this).drawImage(0, 0, image());
}

void ListSurface::resizeEvent(QResizeEvent*) {
    resetImage();
    emit resized(height());
}

bool ListSurface::event(QEvent* e) {
    if (e->type() != QEvent::ToolTip) return QWidget::event(e);
    auto* help = static_cast<QHelpEvent*>(e);
    const QString text = cutText ? cutText(help->pos()) : QString();
    if (text.isEmpty()) {
        QToolTip::hideText();
        e->ignore();
    } else {
        QToolTip::showText(help->globalPos(), text, this);
    }
    return true;
}

void ListSurface::wheelEvent(QWheelEvent* e) {
    constexpr int kNotch = 120; // an eighth of a degree each: 15 degrees a notch
    // Small steps add up until they make a notch: three of 50 give 150, which sends one notch and
    // keeps 30. Division truncates towards zero, so scrolling the other way works alike.
    wheelAngle_ += e->angleDelta().y();
    const int notches = wheelAngle_ / kNotch;
    wheelAngle_ -= notches * kNotch;
    if (notches != 0) emit wheeled(notches);
    e->accept();
}

void ListSurface::mousePressEvent(QMouseEvent* e) {
    emit pressed(e->button(), int(e->position().y()));
}

// Qt sends this event in place of the second press, so the press is signalled here too.
void ListSurface::mouseDoubleClickEvent(QMouseEvent* e) {
    emit doubleClicked();
    emit pressed(e->button(), int(e->position().y()));
}

} // namespace vandrel
