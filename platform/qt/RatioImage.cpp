/*
 * Allocates the image with its pixels uninitialised, so callers must fill it.
 */
#include "platform/qt/RatioImage.h"

namespace vandrel {

QImage ratioImage(QSize size, qreal ratio, QImage::Format format) {
    QImage img(size * ratio, format);
    img.setDevicePixelRatio(ratio);
    return img;
}

} // namespace vandrel
