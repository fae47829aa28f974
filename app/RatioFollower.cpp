#include "app/RatioFollower.h"
#include <QEvent>
#include <QWidget>

namespace vandrel {

namespace {

class RatioFollower : public QObject {
  public:
    RatioFollower(QWidget& window, std::function<void(qreal)> apply)
        : QObject(&window), window_(window), apply_(std::move(apply)),
          ratio_(window.devicePixelRatioF()) {
        apply_(ratio_);
        window.installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Qt tells a window's widgets of a new screen with this event (and updates their fonts
        // on it): the moment to redo what was made for the old ratio.
        if (watched == &window_ && event->type() == QEvent::ScreenChangeInternal) {
            const qreal ratio = window_.devicePixelRatioF();
            if (!qFuzzyCompare(ratio, ratio_)) apply_(ratio_ = ratio);
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    QWidget& window_;
    std::function<void(qreal)> apply_;
    qreal ratio_;
};

} // namespace

void followPixelRatio(QWidget& window, std::function<void(qreal ratio)> apply) {
    new RatioFollower(window, std::move(apply));
}

} // namespace vandrel
