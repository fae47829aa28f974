// The connection control against the lab with the program's delivery: QSocketNotifier, and
// the Qt event loop letting waiting events run after each read.
#include "platform/qt/NotifierDelivery.h"
#include "tests/support/LabScenarios.h"
#include "tests/support/QtApp.h"
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

using namespace vandrel;
using namespace vandrel::test;

namespace {

struct QtEventLoopDriver {
    QtEventLoopDriver() { ensureQtApp(); }
    EventDelivery& delivery() { return notifiers; }
    bool runUntil(const std::function<bool()>& done, int ms) {
        QDeadlineTimer deadline(ms);
        QEventLoop loop;
        QTimer look;
        QObject::connect(&look, &QTimer::timeout, [&] {
            if (done() || deadline.hasExpired()) loop.quit();
        });
        look.start(2);
        loop.exec();
        return done();
    }
    void pump() { QCoreApplication::processEvents(); }
    NotifierDelivery notifiers;
};

TEST(ConnectionNotifier, ListsTheSampleServersWithTheirPings) {
    listsTheSampleServersWithTheirPings<QtEventLoopDriver>();
}

TEST(ConnectionNotifier, ReconnectsAfterTheMasterClosed) {
    reconnectsAfterTheMasterClosed<QtEventLoopDriver>();
}

TEST(ConnectionNotifier, HoldsTheMasterBackWhileAHandlersBoxIsOpen) {
    holdsTheMasterBackWhileAHandlersBoxIsOpen<QtEventLoopDriver>();
}

} // namespace
