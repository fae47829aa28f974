#pragma once
#include "platform/ports/Canvas.h"
#include <QColor>

namespace vandrel {

// A colour as the program stores it (0x00BBGGRR) for Qt.
inline QColor toQColor(Colour c) {
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

} // namespace vandrel
