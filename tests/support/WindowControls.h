#pragma once
// What tests reach inside the program: a control of a window by its name, and the network's
// state set through its own steps, as a listing would leave it.
#include "net/LinkState.h"
#include <QObject>
#include <QString>
#include <QTest>
#include <QWidget>

namespace vandrel::test {

// nullptr when the window has no such control (now).
template <class T> T* control(QObject& window, const char* name) {
    return window.findChild<T*>(QString::fromLatin1(name));
}

// The caption as the display shows it once its frame has ended (a frame's changes show as one).
inline QString shownCaption(QWidget& window) {
    QTest::qWait(40);
    return window.windowTitle();
}

inline LinkState& arrange(const LinkState& link) {
    return const_cast<LinkState&>(link);
}

} // namespace vandrel::test
