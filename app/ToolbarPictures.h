#pragma once
// The program's own pictures: the toolbar buttons (ilImages) and the sort arrows (ilArrows).
#include "app/Toolbar.h"
#include <QImage>
#include <QStringList>
#include <array>
#include <vector>

namespace vandrel {

constexpr int kPictureSize = 72; // ilImages cells are 72 x 72
constexpr int kArrowCell = 8;    // ilArrows cells are 8 x 8
constexpr int kArrowWidth = 8;
constexpr int kArrowHeight = 4;

// Indexes into ilArrows.
enum ArrowPicture : int { kArrowDownPicture = 0, kArrowUpPicture = 1 };

constexpr unsigned kArrowGrey = 0x848484;

// A label wider than its picture's room is drawn narrower, down to this share of its width.
constexpr double kNarrowest = 0.85;

// A button's label in English and in the user's language, and whether the picture has room for
// the translation.
struct ButtonLabel {
    QString english, translated;
    bool fits;
};
// In the order of ilImages.
std::vector<ButtonLabel> buttonLabels();
// The labels shown, in the order of ilImages: the translation where it fits, else the English.
QStringList toolbarLabels();

// The toolbar pictures of one device pixel ratio and set of labels, in the order of
// ToolbarPicture, each drawn when first asked for: the window shows the normal ones until the
// mouse comes.
class ButtonPictures {
  public:
    ButtonPictures(qreal ratio, QStringList labels) : ratio_(ratio), labels_(std::move(labels)) {}
    size_t size() const { return pictures_.size(); }
    const QImage& operator[](size_t index) const;

  private:
    qreal ratio_;
    QStringList labels_;
    mutable std::array<QImage, 10> pictures_; // null until drawn
};

// Built on first use for each device pixel ratio and set of labels (needs a QGuiApplication
// for the label font); ARGB, transparent ground; their sizes above are logical pixels.
const ButtonPictures& ilImages(qreal ratio = 1);
const std::vector<QImage>& ilArrows(qreal ratio = 1);

} // namespace vandrel
