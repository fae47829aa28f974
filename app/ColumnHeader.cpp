/*
 * Keeps sort state, section widths and arrow positions in step. Clicks and resizes first change
 * the shared State, then place the arrows from it, and last tell the table.
 */
#include "app/ColumnHeader.h"

namespace vandrel {

ArrowPlaces arrowPlaces(const SortStates& state, const std::array<int, kSections>& widths) {
    // From the left of each section: beside its title.
    static constexpr std::array<int, kSections> kOffset{54, 27, 27, 28, 18, 28};
    ArrowPlaces a;
    int left = 0;
    for (int k = 0; k < kSections; ++k) {
        const int x = left + kOffset[size_t(k)];
        // A section in neither state leaves both places at kArrowHidden. If the first section is
        // 100 wide and the second has state 2, the up arrow stands at 100 + 27 = 127.
        if (state[size_t(k)] == 1) a.down = x;
        if (state[size_t(k)] == 2) a.up = x;
        left += widths[size_t(k)];
    }
    return a;
}

void ColumnHeader::headerSectionClick(int section) {
    sortSectionClick(state_.sortState, section, state_.list);
    placeArrows();
    table_.columnsChanged();
}

void ColumnHeader::headerSectionResize(const std::array<int, kSections>& widths) {
    state_.sectionWidths = widths;
    placeArrows();
    table_.columnsChanged();
}

void ColumnHeader::reset() {
    state_.sortState[0] = 1;
    placeArrows();
}

void ColumnHeader::placeArrows() {
    arrows_.placeArrows(arrowPlaces(state_.sortState, state_.sectionWidths));
}

} // namespace vandrel
