#pragma once
#include <QtGlobal>
#include <functional>

class QWidget;

namespace vandrel {

// Calls `apply` with the device pixel ratio of `window` (a top-level widget) now, and again
// whenever the window comes onto a screen of another ratio.
void followPixelRatio(QWidget& window, std::function<void(qreal ratio)> apply);

} // namespace vandrel
