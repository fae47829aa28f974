#pragma once
#include <QImage>
#include <QWidget>
#include <functional>

namespace vandrel {

// An image control: a retained picture of the control's size that stays until painted over,
// and the mouse events of the control. The picture is drawn at the device pixel ratio of the
// screen the control is on, and drawn again when that changes.
class PictureBox : public QWidget {
    Q_OBJECT
  public:
    // Draws a picture, from 0,0 in logical pixels, for a device of the given pixel ratio.
    using Picture = std::function<QImage(qreal ratio)>;

    PictureBox(QWidget* parent, const QRect& geometry);

    // The pixels as the control shows them (drawn at the current ratio first).
    const QImage& image();
    // Replaces the content by `picture` drawn at 0,0 (clipped to the control).
    void setPicture(Picture picture);

  signals:
    void pressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos);
    void clicked();
    void doubleClicked();
    void moved(QPoint pos);

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

  private:
    void draw();

    Picture picture_;
    QImage image_;
    bool leftDown_ = false;
};

} // namespace vandrel
