#pragma once
// The program's own pictures of the dialogs.
#include <QImage>

namespace vandrel {

constexpr int kBannerWidth = 321, kBannerHeight = 121;

// Sizes are logical pixels; each picture is drawn for a device of the given pixel ratio.
// The tick on the Setup dialog's OK button, 16 x 16 on a transparent ground.
QImage okPicture(qreal ratio = 1);
// The About dialog's banner: a cross-hair over a dusk sky, the name and what it does.
QImage aboutBanner(qreal ratio = 1);

} // namespace vandrel
