#include "TableFixture.h"
#include <set>

using namespace vandrel;
using namespace vandrel::test;

namespace {

// The display lines that carry any text.
std::set<int> drawnLines(const RecordingCanvas& canvas) {
    std::set<int> lines;
    for (const auto& t : canvas.texts)
        lines.insert(t.y / 20);
    return lines;
}

} // namespace

TEST_F(TableTest, ScrollBarIsEnabledFromNineRows) {
    for (int n : {8, 9}) {
        SCOPED_TRACE(n);
        state = State{};
        trace.traces.clear();
        addRows(n);
        redraw();
        EXPECT_EQ(bar.enabled, n == 9);
        EXPECT_EQ(bar.pos, 0);
        EXPECT_EQ(trace.traces,
                  n == 9 ? std::vector<std::string>{"Scroll enabled"} : std::vector<std::string>{});
        if (n == 9) {
            EXPECT_EQ(bar.max, 8);
        }
    }
}

TEST_F(TableTest, ScrolledViewStartsWithTheTopRowAndDrawsOnlyVisibleLines) {
    addRows(20);
    redraw();
    canvas.clear();
    bar.userMoves(5);
    EXPECT_EQ(table.scrollTop(), 5);
    EXPECT_EQ(text(kCol[4] + 5, textY(0)), "10.0.0.5");
    EXPECT_EQ(text(kCol[4] + 5, textY(8)), "10.0.0.13"); // line 8, partly visible
    EXPECT_EQ(drawnLines(canvas), (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    for (const auto& r : canvas.rects)
        EXPECT_LT(r.top, 178);

    table.listMouseDown(20);
    EXPECT_EQ(state.list.selIndex(), 6);
    EXPECT_EQ(state.list.selAddress(), "10.0.0.6");
}

TEST_F(TableTest, RedrawsKeepThePositionClampedToTheRows) {
    addRows(20);
    redraw();
    bar.userMoves(15);

    state.list.setPing(0, 30); // a ping reply
    redraw();
    EXPECT_EQ(table.scrollTop(), 15);

    test::keepFirst(state.list, 10);
    redraw();
    EXPECT_EQ(table.scrollTop(), 9);
    EXPECT_EQ(bar.pos, 9);
    EXPECT_EQ(bar.max, 9);
    EXPECT_EQ(text(kCol[4] + 5, textY(0)), "10.0.0.9");

    test::keepFirst(state.list, 8);
    redraw();
    EXPECT_EQ(table.scrollTop(), 0);
    EXPECT_EQ(bar.pos, 0);
    EXPECT_FALSE(bar.enabled);
}

TEST_F(TableTest, NewListingReturnsToTheTop) {
    addRows(20);
    redraw();
    bar.userMoves(12);
    // A refresh empties the list; its first server line redraws with one row.
    test::setRecords(state.list, {serv("9.9.9.9")});
    redraw();
    EXPECT_EQ(table.scrollTop(), 0);
    addRows(19);
    redraw();
    EXPECT_EQ(table.scrollTop(), 0);
    EXPECT_EQ(bar.pos, 0);
    EXPECT_EQ(text(kCol[4] + 5, textY(0)), "9.9.9.9");
}

TEST_F(TableTest, ScrollBarCallbacksDuringARedrawDoNotNest) {
    struct Case {
        const char* name;
        bool everySet;
    };
    for (const Case c : {Case{"reports changes", false}, Case{"reports every set", true}}) {
        SCOPED_TRACE(c.name);
        state = State{};
        bar = FakeScrollBar{};
        bar.onChange = [this] { table.scrollChange(); };
        bar.reportEverySet = c.everySet;
        addRows(30);
        redraw();
        bar.userMoves(25);
        EXPECT_EQ(table.scrollTop(), 25);

        // Shrinking the range below the position makes the bar report a new position while
        // the redraw sets it.
        test::keepFirst(state.list, 12);
        int before = redraws();
        redraw();
        EXPECT_LE(redraws() - before, 2);
        EXPECT_EQ(table.scrollTop(), 11);
        EXPECT_EQ(bar.pos, table.scrollTop());
        EXPECT_EQ(text(kCol[4] + 5, textY(0)), "10.0.0.11");

        // Start-up set ScrollTop back to 0 while the bar still stood further down: the bar's
        // report in the middle of the redraw is followed by one more redraw, no deeper.
        table.reset();
        test::keepFirst(state.list, 10);
        before = redraws();
        redraw();
        EXPECT_LE(redraws() - before, 2);
        EXPECT_EQ(table.scrollTop(), 0);
        EXPECT_EQ(bar.pos, 0);
        EXPECT_EQ(text(kCol[4] + 5, textY(0)), "10.0.0.0");

        // A redraw with nothing to change draws once.
        const int again = redraws();
        redraw();
        EXPECT_EQ(redraws() - again, 1);
    }
}

TEST_F(TableTest, RedrawStartedByAPortRunsAfterwardsInsteadOfInside) {
    addRows(3);
    int begins = 0;
    web.onBegin = [&] {
        ++begins;
        table.drawServs(); // every time: still bounded
    };
    redraw();
    EXPECT_EQ(begins, 2);
    EXPECT_EQ(redraws(), 2);
    EXPECT_EQ(web.calls.back(), "end");
}

TEST_F(TableTest, ThousandsOfRowsWithHugeNamesDrawOnlyTheVisibleLines) {
    table.drawServs(); // the empty list arms the notice
    web.calls.clear();
    const std::string longName(300, 'W');
    std::string codesOnly;
    for (int i = 0; i < 150; ++i)
        codesOnly += "^" + std::string(1, char('0' + i % 10));
    for (int i = 0; i < 2000; ++i) {
        const std::string host = i % 3 == 0 ? longName : i % 3 == 1 ? "^" : codesOnly;
        state.list.append(serv("10.0." + std::to_string(i / 256) + "." + std::to_string(i % 256),
                               host, "8/8", i % 200));
    }
    link.versionReceived(0, "127.0.0.1");
    state.settings.colors = true;
    notification.ticked = true;
    redraw();

    EXPECT_EQ(drawnLines(canvas).size(), 9u);
    EXPECT_EQ(status.caption, "NFK Vandrel - 2000 servers / 16000 players.");
    EXPECT_EQ(web.calls.size(), 2002u);
    EXPECT_EQ(notification.calls.back(), "Server detected: ^ | dm2 (10 s)"); // row 1999
    EXPECT_TRUE(bar.enabled);
    EXPECT_EQ(bar.max, 255);

    // The last viewable row alone on line 0; the lines below it stay empty and inert.
    canvas.clear();
    bar.userMoves(1000);
    EXPECT_EQ(table.scrollTop(), 255);
    EXPECT_EQ(drawnLines(canvas), std::set<int>{0});
    EXPECT_EQ(text(kCol[4] + 5, textY(0)), "10.0.0.255");
    state.list.select(3);
    table.listMouseDown(60);
    EXPECT_EQ(state.list.selIndex(), 3);
    table.listMouseDown(0);
    EXPECT_EQ(state.list.selIndex(), 255);
}

namespace {

// The keys of a list: each move selects as a click does and brings the row into view.
TEST_F(TableTest, KeysMoveTheSelectionAndKeepItInView) {
    addRows(20);
    redraw();
    struct Step {
        int rows;
        int selected, top;
    };
    const Step steps[] = {
        {1, 0, 0},          // Down with nothing selected: the first row
        {-1, 0, 0},         // Up at the top stays
        {8, 8, 1},          // Page Down: one page on, the view follows by a row
        {1 << 20, 19, 12},  // End
        {-8, 11, 11},       // Page Up: the view follows at its top
        {-(1 << 20), 0, 0}, // Home
    };
    for (const Step& s : steps) {
        table.moveSelection(s.rows);
        EXPECT_EQ(state.list.selIndex(), s.selected) << s.rows;
        EXPECT_EQ(table.scrollTop(), s.top) << s.rows;
        EXPECT_EQ(bar.pos, s.top) << s.rows;
        EXPECT_EQ(state.list.selAddress(), "10.0.0." + std::to_string(s.selected));
    }
    EXPECT_EQ(table.selectedRowTop(), 0);
    table.moveSelection(3);
    EXPECT_EQ(table.selectedRowTop(), 60);
}

TEST_F(TableTest, TheWheelScrollsWithinTheBarsBounds) {
    addRows(5);
    redraw();
    table.scrollBy(3); // all rows in view: nothing to scroll
    EXPECT_EQ(table.scrollTop(), 0);
    addRows(15);
    redraw();
    table.scrollBy(3);
    EXPECT_EQ(table.scrollTop(), 3);
    EXPECT_EQ(bar.pos, 3);
    table.scrollBy(-9);
    EXPECT_EQ(table.scrollTop(), 0);
    table.scrollBy(300);
    EXPECT_EQ(table.scrollTop(), bar.max);
    EXPECT_EQ(bar.pos, bar.max);
}

TEST_F(TableTest, ACutNameMapOrTypeIsToldWhole) {
    state.list.append(
        serv("10.0.0.1", "^1" + std::string(40, 'W') + "^7x", "3/8", 20, "dm2", "DM"));
    state.list.append(serv("10.0.0.2", "short", "3/8", 20, std::string(20, 'm')));
    redraw();
    struct Case {
        int x, y;
        std::optional<std::string> text;
    };
    const Case cases[] = {
        {10, 5, std::string(40, 'W') + "x"},     // codes stripped
        {10, 25, std::nullopt},                  // a name that fits
        {kCol[1] + 3, 25, std::string(20, 'm')}, // a map cut by its column
        {kCol[1] + 3, 5, std::nullopt},
        {kCol[2] + 3, 5, std::nullopt}, // type fits
        {kCol[5] + 3, 5, std::nullopt}, // the ping is never cut
        {10, 45, std::nullopt},         // below the rows
    };
    for (const Case& c : cases)
        EXPECT_EQ(table.cutText(c.x, c.y), c.text) << c.x << "," << c.y;
}

} // namespace
