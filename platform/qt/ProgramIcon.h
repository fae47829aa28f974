#pragma once
#include <QIcon>

class QPainter;

namespace vandrel {

// The program's picture, drawn in code: the tray icon and the window icon (32 x 32 logical
// pixels, offered at the usual device pixel ratios and drawn at any size when it is shown),
// and the desktop's icons of every size, which the build renders from the same drawing.
QIcon programIcon();

// Paints the picture into the square (0, 0, size, size). Everything is a vector shape (the
// letter too), so any size and an SVG painter get the same picture.
void paintProgramIcon(QPainter& p, int size);

} // namespace vandrel
