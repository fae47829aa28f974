#pragma once
#include <QImage>

namespace vandrel {

// An image of `size` logical pixels for a device of pixel ratio `ratio`: it holds size x ratio
// pixels, and a painter on it takes logical coordinates.
QImage ratioImage(QSize size, qreal ratio, QImage::Format format);

} // namespace vandrel
