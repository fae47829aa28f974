/*
 * Checks how a press on the server table selects a row, and how a redraw keeps, moves or leaves
 * that selection. The tests fill the state's list, redraw, and compare the list's index or address
 * with the line the recorded canvas shows in the selected fill. The link decides what a redraw
 * does: after listEnded it looks the selected address up again, before that the index stays put.
 */
#include "TableFixture.h"

using namespace vandrel;
using namespace vandrel::test;

namespace {

// The line whose cells are filled in the selected colour, -1 for none.
int highlightedLine(const RecordingCanvas& canvas) {
    for (const auto& r : canvas.rects)
        if (r.fill == kSelectedFill) return r.top / 20;
    return -1;
}

} // namespace

TEST_F(TableTest, PressSelectsTheRowUnderItAndRedraws) {
    addRows(5);
    redraw();
    const int before = redraws();

    canvas.clear();
    table.listMouseDown(2 * 20 + 19); // the last pixel line of line 2
    EXPECT_EQ(state.list.selIndex(), 2);
    EXPECT_EQ(state.list.selAddress(), "10.0.0.2");
    EXPECT_EQ(redraws(), before + 1);
    EXPECT_EQ(highlightedLine(canvas), 2);
}

TEST_F(TableTest, PressBelowTheLastRowChangesNothing) {
    addRows(3);
    redraw();
    table.listMouseDown(20);
    const int before = redraws();
    // Three rows cover y 0 to 59, so 60 is the first pixel below them. -1 needs its own check,
    // because -1 / 20 is 0 in C++ and would pick the first row.
    for (int y : {60, 177, -1}) {
        table.listMouseDown(y);
        EXPECT_EQ(state.list.selIndex(), 1);
        EXPECT_EQ(state.list.selAddress(), "10.0.0.1");
    }
    EXPECT_EQ(redraws(), before);
}

TEST_F(TableTest, CompleteListingSelectsTheFirstRowWithoutAClick) {
    addRows(4);
    link.listEnded();
    redraw();
    EXPECT_EQ(state.list.selIndex(), 0);
    EXPECT_EQ(highlightedLine(canvas), 0);
    EXPECT_EQ(trace.traces, std::vector<std::string>{"Check complete 4 servers"});
}

TEST_F(TableTest, ReselectionFollowsTheClickedServerOnlyWhenTheListingIsComplete) {
    for (bool complete : {true, false}) {
        SCOPED_TRACE(complete ? "complete" : "during a listing");
        state = State{};
        link = LinkState{};
        if (complete) link.listEnded();
        addRows(10);
        redraw();
        table.listMouseDown(3 * 20);
        ASSERT_EQ(state.list.selAddress(), "10.0.0.3");

        // A sort that moves the clicked server from row 3 to row 6.
        state.list.sort(Column::Ip, true);
        redraw();
        EXPECT_EQ(state.list.selIndex(), complete ? 6 : 3);
        EXPECT_EQ(highlightedLine(canvas), complete ? 6 : 3);
    }
}

TEST_F(TableTest, ReselectionFallsBackToTheFirstRowWhenTheServerIsGone) {
    test::showRecords(state.list, {serv("1.1.1.1"), serv("2.2.2.2", "ctf", "3/8", -1, "m", "CTF")});
    state.list.select(1);
    link.listEnded();
    redraw();
    EXPECT_EQ(state.list.selIndex(), 1);
    // Mask 4 hides the CTF row, which is the selected one, so its address is no longer found.
    state.list.setFilterMask(4);
    redraw();
    EXPECT_EQ(state.list.selIndex(), 0);
    EXPECT_EQ(state.list.selAddress(), "2.2.2.2"); // kept for later redraws
}

TEST_F(TableTest, SelectionOutsideTheRowsHighlightsNothing) {
    addRows(3);
    state.list.select(7); // left over from a longer list
    redraw();
    EXPECT_EQ(highlightedLine(canvas), -1);
    EXPECT_EQ(state.list.selIndex(), 7);
}
