#pragma once
// The program's own pictures: the toolbar buttons (ilImages) and the sort arrows (ilArrows).
#include "app/Toolbar.h"
#include <QImage>
#include <QStringList>
#include <vector>

namespace vandrel {

constexpr int kPictureSize = 72; // ilImages cells are 72 x 72
constexpr int kArrowCell = 8;    // ilArrows cells are 8 x 8
constexpr int kArrowWidth = 8;
constexpr int kArrowHeight = 4;

// Indexes into ilArrows.
enum ArrowPicture : int { kArrowDownPicture = 0, kArrowUpPicture = 1 };

constexpr unsigned kArrowGrey = 0x848484;

// The buttons' labels, in the order of ilImages: in the user's language where that fits the
// picture, else in English.
QStringList toolbarLabels();

// Built on first use for each device pixel ratio and set of labels (needs a QGuiApplication
// for the label font); ARGB, transparent ground; their sizes above are logical pixels.
const std::vector<QImage>& ilImages(qreal ratio = 1);
const std::vector<QImage>& ilArrows(qreal ratio = 1);

} // namespace vandrel
