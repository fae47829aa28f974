#pragma once
#include "core/State.h"
#include <QHeaderView>
#include <array>

class QStandardItemModel;

namespace vandrel {

// The column titles of the list: six sections with per-section minimum widths.
class HeaderBar : public QHeaderView {
    Q_OBJECT
  public:
    explicit HeaderBar(QWidget* parent);

    std::array<int, kSections> widths() const;
    // Applies widths (each at least its section's minimum) without reporting a resize;
    // returns what was applied.
    std::array<int, kSections> setWidths(const std::array<int, kSections>& widths);

  signals:
    void sectionClick(int section);
    // The user changed the width of a section.
    void sectionResize(int section);

  private:
    void onResized(int section, int newSize);

    QStandardItemModel* model_;
    bool applying_ = false;
};

} // namespace vandrel
