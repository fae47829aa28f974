#pragma once
#include <QObject>
#include <QTimer>
#include <functional>
#include <utility>

namespace vandrel {

// The display's pace for something that changes faster than a screen shows: the first change
// of a frame goes at once, the later ones wait for the frame's end, where the last goes.
class FramePace {
  public:
    static constexpr int kFrameMs = 16;

    FramePace(QObject* parent, std::function<void()> trailing)
        : timer_(new QTimer(parent)), trailing_(std::move(trailing)) {
        timer_->setSingleShot(true);
        timer_->setInterval(kFrameMs);
        QObject::connect(timer_, &QTimer::timeout, parent, [this] {
            if (!std::exchange(due_, false)) return;
            timer_->start();
            trailing_();
        });
    }

    // True: the change goes now and a frame starts; false: the frame's end takes it.
    bool pass() {
        if (timer_->isActive()) {
            due_ = true;
            return false;
        }
        timer_->start();
        return true;
    }

  private:
    QTimer* timer_; // the parent's
    std::function<void()> trailing_;
    bool due_ = false;
};

} // namespace vandrel
