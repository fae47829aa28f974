#pragma once
#include <QImage>
#include <QWidget>

namespace vandrel {

// An image control: a retained picture of the control's size that stays until painted over,
// and the mouse events of the control.
class PictureBox : public QWidget {
    Q_OBJECT
  public:
    PictureBox(QWidget* parent, const QRect& geometry);

    QImage& image() { return image_; }
    // Replaces the content by `picture` drawn at 0,0 (clipped to the control).
    void setPicture(const QImage& picture);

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
    QImage image_;
    bool leftDown_ = false;
};

} // namespace vandrel
