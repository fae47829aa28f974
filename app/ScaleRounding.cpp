/*
 * Sets how Qt turns fractional screen scales into whole ones.
 */
#include "app/ScaleRounding.h"
#include <QGuiApplication>

namespace vandrel {

void chooseScaleRounding() {
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::Round);
}

} // namespace vandrel
