#pragma once
// Drives tests through the program's delivery: QSocketNotifier and the Qt event loop.
#include "platform/qt/NotifierDelivery.h"
#include "tests/support/QtApp.h"
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <functional>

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
    void pump() { QCoreApplication::processEvents(); }
    NotifierDelivery notifiers;
};

} // namespace vandrel::test
