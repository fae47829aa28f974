#include "platform/qt/QtOneShot.h"

namespace vandrel {

QtOneShot::QtOneShot() {
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        // The call may start the timer again with a call of its own.
        const auto call = std::move(call_);
        if (call) call();
    });
}

void QtOneShot::start(int ms, std::function<void()> call) {
    call_ = std::move(call);
    timer_.start(ms);
}

} // namespace vandrel
