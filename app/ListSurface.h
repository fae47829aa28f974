#pragma once
#include <QFont>
#include <QImage>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>

namespace vandrel {

class RecordedPicture;

// The list surface listView: shows a recorded picture, rasterised into a retained image at most
// once per frame and only when the picture has changed since, at the device pixel ratio of the
// screen it is on.
class ListSurface : public QWidget {
    Q_OBJECT
  public:
    ListSurface(QWidget* parent, const QRect& geometry);

    void setSource(const RecordedPicture* picture, const QFont& font);
    // Schedules a repaint at the next frame; the changes until then make one.
    void pictureChanged();
    // The pixels as the window shows them (brought up to date first).
    const QImage& image();

    // The whole text of a cell its column cuts at a point, for the tooltip; empty for none.
    std::function<QString(QPoint)> cutText;

  signals:
    void pressed(Qt::MouseButton button, int y);
    void doubleClicked();
    // The wheel turned by `notches` (positive: away from the user, up the list).
    void wheeled(int notches);

  protected:
    bool event(QEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

  private:
    void resetImage();

    QImage image_;
    QFont font_;
    QTimer frame_;
    const RecordedPicture* source_ = nullptr;
    uint64_t shownVersion_ = 0;
    bool shownOnce_ = false;
    int wheelAngle_ = 0; // of a notch begun by a fine wheel or a touch pad
};

} // namespace vandrel
