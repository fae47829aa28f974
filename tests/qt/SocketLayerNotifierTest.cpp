#include "platform/qt/NotifierDelivery.h"
#include "tests/support/QtApp.h"
#include "tests/support/SocketLayerContract.h"
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

namespace vandrel::test {

struct NotifierDriver {
    NotifierDriver() { ensureQtApp(); }
    EventDelivery& delivery() { return notifiers; }
    // Runs the Qt event loop, looking at done() every few milliseconds.
    bool runUntil(const std::function<bool()>& done, int ms) {
        QDeadlineTimer deadline(ms);
        QEventLoop loop;
        QTimer look;
        QObject::connect(&look, &QTimer::timeout, [&] {
            if (done() || deadline.hasExpired()) loop.quit();
        });
        look.start(2);
        if (!done()) loop.exec();
        return done();
    }
    NotifierDelivery notifiers;
};

INSTANTIATE_TYPED_TEST_SUITE_P(Notifier, SocketLayerContract, NotifierDriver);

} // namespace vandrel::test
