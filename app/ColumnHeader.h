#pragma once
// The column titles: a click sorts by its column, a drag changes the widths; the sort arrows
// follow both.
#include "app/ServerTable.h"
#include "core/Sorting.h"
#include "core/State.h"
#include <array>

namespace vandrel {

// The left of an arrow that is not shown.
constexpr int kArrowHidden = -9;

struct ArrowPlaces {
    int up = kArrowHidden;   // left of arrowUp on the header
    int down = kArrowHidden; // left of arrowDown
};

// Arrow positions from the sort state and the current section widths.
ArrowPlaces arrowPlaces(const SortStates& state, const std::array<int, kSections>& widths);

// Where the two sort arrows stand on the header.
class ArrowsPort {
  public:
    virtual ~ArrowsPort() = default;
    virtual void placeArrows(const ArrowPlaces& places) = 0;
};

class ColumnHeader {
  public:
    ColumnHeader(State& state, ArrowsPort& arrows, ServerTable& table)
        : state_(state), arrows_(arrows), table_(table) {}

    void headerSectionClick(int section);
    // The widths as the header shows them after the user's drag.
    void headerSectionResize(const std::array<int, kSections>& widths);
    // Start-up: sorted by hostname, the arrows where the widths put them.
    void reset();
    void placeArrows();

  private:
    State& state_;
    ArrowsPort& arrows_;
    ServerTable& table_;
};

} // namespace vandrel
