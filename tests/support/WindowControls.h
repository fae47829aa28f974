#pragma once
// What tests reach inside the program: a control of a window by its name, and the network's
// state set through its own steps, as a listing would leave it.
#include "net/LinkState.h"
#include <QObject>
#include <QString>

namespace vandrel::test {

// nullptr when the window has no such control (now).
template <class T> T* control(QObject& window, const char* name) {
    return window.findChild<T*>(QString::fromLatin1(name));
}

inline LinkState& arrange(const LinkState& link) {
    return const_cast<LinkState&>(link);
}

} // namespace vandrel::test
