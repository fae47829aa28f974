#pragma once
// One QApplication for a test process, made on first use (offscreen unless set otherwise).
#include <QApplication>

namespace vandrel::test {

inline void ensureQtApp() {
    if (QCoreApplication::instance()) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "qt_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv); // lives until the process ends
    (void)app;
}

} // namespace vandrel::test
