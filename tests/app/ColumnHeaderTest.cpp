/*
 * Checks where the sort arrows of the list header stand for given sort states and section widths,
 * including arrows that are hidden and several marks at once.
 */
#include "app/ColumnHeader.h"
#include <gtest/gtest.h>

using namespace vandrel;

TEST(ColumnHeader, ArrowsStandAtTheSortedSectionPlusItsOffset) {
    const auto w = kLayoutWidths; // 166, 88, 42, 45, 106, 43
    struct Case {
        SortStates state;
        std::array<int, kSections> widths;
        int up, down;
    };
    auto widened = w;
    widened[2] += 10;
    // State 1 places the down arrow and 2 the up arrow, at the section's left edge plus its own
    // offset. Section 5 starts at 166 + 88 + 42 + 45 + 106 = 447, so its arrow is at 475. The two
    // arrows are settled separately: in the last case section 5 takes the up arrow from section 1,
    // while section 0 keeps the down arrow at 54.
    const Case cases[] = {
        {{0, 0, 0, 0, 0, 0}, w, kArrowHidden, kArrowHidden},
        {{1, 0, 0, 0, 0, 0}, w, kArrowHidden, 54},
        {{2, 0, 0, 0, 0, 0}, w, 54, kArrowHidden},
        {{0, 1, 0, 0, 0, 0}, w, kArrowHidden, 166 + 27},
        {{0, 0, 2, 0, 0, 0}, w, 166 + 88 + 27, kArrowHidden},
        {{0, 0, 0, 1, 0, 0}, w, kArrowHidden, 166 + 88 + 42 + 28},
        {{0, 0, 0, 0, 2, 0}, w, 166 + 88 + 42 + 45 + 18, kArrowHidden},
        {{0, 0, 0, 0, 0, 1}, w, kArrowHidden, 447 + 28},
        {{0, 0, 0, 0, 0, 2}, w, 447 + 28, kArrowHidden},
        // Widening section 2 moves the arrows of the sections after it.
        {{0, 0, 0, 1, 0, 0}, widened, kArrowHidden, 166 + 88 + 52 + 28},
        {{0, 0, 1, 0, 0, 0}, widened, kArrowHidden, 166 + 88 + 27},
        // Several marks (a start-up rerun): the last section that places an arrow wins.
        {{1, 0, 0, 1, 0, 0}, w, kArrowHidden, 166 + 88 + 42 + 28},
        {{1, 2, 0, 0, 0, 2}, w, 447 + 28, 54},
    };
    for (const auto& c : cases) {
        const ArrowPlaces a = arrowPlaces(c.state, c.widths);
        EXPECT_EQ(a.up, c.up) << ::testing::PrintToString(c.state);
        EXPECT_EQ(a.down, c.down) << ::testing::PrintToString(c.state);
    }
}
