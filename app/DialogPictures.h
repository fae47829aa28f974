#pragma once
// The program's own pictures of the dialogs.
#include <QImage>

namespace vandrel {

constexpr int kBannerWidth = 321, kBannerHeight = 121;

// The tick on the Setup dialog's OK button, 16 x 16 on a transparent ground.
QImage okPicture();
// The About dialog's banner: a cross-hair over a dusk sky, the name and what it does.
QImage aboutBanner();

} // namespace vandrel
