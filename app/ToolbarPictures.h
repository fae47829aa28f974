#pragma once
// The program's own pictures: the toolbar buttons (ilImages) and the sort arrows (ilArrows).
#include <QImage>
#include <vector>

namespace vandrel {

constexpr int kPictureSize = 72; // ilImages cells are 72 x 72
constexpr int kButtonWidth = 72;
constexpr int kButtonHeight = 39; // the oval fills the top 39 rows of its cell
constexpr int kArrowCell = 8;     // ilArrows cells are 8 x 8
constexpr int kArrowWidth = 8;
constexpr int kArrowHeight = 4;

// Indexes into ilImages: each button's highlighted picture, then its normal one.
enum ToolbarPicture : int {
    kSetupHot = 0,
    kSetupNormal = 1,
    kRefreshHot = 2,
    kRefreshNormal = 3,
    kFightHot = 4,
    kFightNormal = 5,
    kCopyHot = 6,
    kCopyNormal = 7,
    kAboutHot = 8,
    kAboutNormal = 9,
};
// Indexes into ilArrows.
enum ArrowPicture : int { kArrowDownPicture = 0, kArrowUpPicture = 1 };

constexpr unsigned kArrowGrey = 0x848484;

// Built on first use for each device pixel ratio (needs a QGuiApplication for the label font);
// ARGB, transparent ground; their sizes above are logical pixels.
const std::vector<QImage>& ilImages(qreal ratio = 1);
const std::vector<QImage>& ilArrows(qreal ratio = 1);

} // namespace vandrel
