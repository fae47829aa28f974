#pragma once
#include <QIcon>

namespace vandrel {

// The program's picture (32 x 32), drawn in code: the tray icon and the window icon.
QIcon programIcon();

} // namespace vandrel
