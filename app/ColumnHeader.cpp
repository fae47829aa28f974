/*
 * Writes a click or a drag on the titles into the shared State first, because placeArrows works
 * out the arrows from it, and then tells the table that its columns changed.
 */
#include "app/ColumnHeader.h"

namespace vandrel {

void ColumnHeader::hcTopServsSectionClick(int section) {
    sortSectionClick(state_.SortState, section, state_.list.Servs);
    placeArrows();
    table_.columnsChanged();
}

void ColumnHeader::hcTopServsSectionResize(const std::array<int, kSections>& widths) {
    state_.SectionWidths = widths;
    placeArrows();
    table_.columnsChanged();
}

void ColumnHeader::reset() {
    state_.SortState[0] = 1;
    placeArrows();
}

void ColumnHeader::placeArrows() {
    arrows_.placeArrows(UpdateArrows(state_.SortState, state_.SectionWidths));
}

} // namespace vandrel
