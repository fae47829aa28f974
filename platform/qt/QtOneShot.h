/*
 * Runs one stored call after a delay; starting again before it fires replaces both call and delay.
 */
#pragma once
#include "platform/ports/OneShot.h"
#include <QTimer>

namespace vandrel {

class QtOneShot : public OneShotPort {
  public:
    QtOneShot();
    void start(int ms, std::function<void()> call) override;
    bool active() const override { return timer_.isActive(); }

  private:
    QTimer timer_;
    std::function<void()> call_;
};

} // namespace vandrel
