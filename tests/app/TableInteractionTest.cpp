/*
 * Drives a real window with simulated mouse events and checks what the list does in response:
 * sorting, column widths, row selection and scrolling. Each test opens the window, fills it
 * through showListing, acts on the header, the list surface or the scroll bar, and then compares
 * the shared state with the arrows and the drawn pixels. Two row lists matter here: servs() is the
 * current order, while shownServs() is what was last drawn, so the two differ when a sort happens
 * without a redraw. The picture's version number shows whether any drawing took place.
 */
#include "WindowFixture.h"
#include "app/HeaderBar.h"
#include "app/ListSurface.h"
#include "app/PictureBox.h"
#include <QScrollBar>

using namespace vandrel;
using namespace vandrel::test;

namespace {

// The stored value keeps red in its lowest byte: 0x87 = 135, 0x95 = 149, 0xA8 = 168.
const QColor kSelected(135, 149, 168); // stored 0xA89587

std::vector<std::string> maps(const ServRows& rows) {
    std::vector<std::string> m;
    for (const auto& r : rows)
        m.push_back(r.map);
    return m;
}

// Clicks the middle of the section, away from the borders that dragBorder grabs. With the default
// widths, section 1 starts at 166 and is 88 wide, so the click lands at x = 210.
void clickSection(HeaderBar* header, int section) {
    const int x = header->sectionViewportPosition(section) + header->sectionSize(section) / 2;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, 8));
}

// Grabs the last pixel of the section and moves in two steps with the button held. The target is
// kept at 1 or more so that the pointer stays inside the header: border 165 with dx -300 ends at
// 1, not at -135.
void dragBorder(HeaderBar* header, int section, int dx) {
    QWidget* vp = header->viewport();
    const int border = header->sectionViewportPosition(section) + header->sectionSize(section) - 1;
    const int to = std::max(1, border + dx);
    QTest::mousePress(vp, Qt::LeftButton, {}, QPoint(border, 8));
    QTest::mouseMove(vp, QPoint((border + to) / 2, 8));
    QTest::mouseMove(vp, QPoint(to, 8));
    QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(to, 8));
}

std::vector<Server> threeServers() {
    return {serv("10.0.0.1", "ra1"), serv("10.0.0.2", "dm2"), serv("10.0.0.3", "ctf1")};
}

} // namespace

TEST_F(WindowFixture, HeaderClickSortsAlternatesAndMovesTheArrows) {
    MainWindow& w = open();
    showListing(threeServers());
    const uint64_t before = inside().picture().version();

    clickSection(control<HeaderBar>(w, "hcTopServs"), 1); // "map", ascending
    EXPECT_EQ(state().sortState, (SortStates{0, 1, 0, 0, 0, 0}));
    // The expected order is not plain alphabetical: "ctf1" comes last when ascending and first
    // when descending.
    EXPECT_EQ(maps(state().list.servs()), (std::vector<std::string>{"dm2", "ra1", "ctf1"}));
    EXPECT_EQ(maps(state().list.shownServs()), maps(state().list.servs())); // redrawn
    EXPECT_NE(inside().picture().version(), before);
    EXPECT_EQ(control<PictureBox>(w, "ArrowDown")->x(), 166 + 27);
    // The arrow not in use is parked at a negative x, left of the visible area, so its position
    // tells which direction is active.
    EXPECT_EQ(control<PictureBox>(w, "ArrowUp")->x(), -9);

    clickSection(control<HeaderBar>(w, "hcTopServs"), 1); // descending
    EXPECT_EQ(state().sortState, (SortStates{0, 2, 0, 0, 0, 0}));
    EXPECT_EQ(maps(state().list.servs()), (std::vector<std::string>{"ctf1", "ra1", "dm2"}));
    EXPECT_EQ(control<PictureBox>(w, "ArrowUp")->x(), 166 + 27);
    EXPECT_EQ(control<PictureBox>(w, "ArrowDown")->x(), -9);

    // The old column's state must drop back to 0, so that one column at a time carries the sort.
    clickSection(control<HeaderBar>(w, "hcTopServs"), 5); // "ping": another column starts ascending
    EXPECT_EQ(state().sortState, (SortStates{0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(control<PictureBox>(w, "ArrowDown")->x(), 166 + 88 + 42 + 45 + 106 + 28);
    EXPECT_EQ(control<PictureBox>(w, "ArrowUp")->x(), -9);
}

// Row "c" is given no ping and must rank below a measured 0, so ascending gives c, b (0), d (3), a
// (5), and the second click gives the exact reverse.
TEST_F(WindowFixture, PingClickTakesZeroAsTheLowestMeasuredPing) {
    MainWindow& w = open();
    showListing({serv("10.0.0.1", "a", "DM", "1/8", "", 5),
                 serv("10.0.0.2", "b", "DM", "1/8", "", 0), serv("10.0.0.3", "c"),
                 serv("10.0.0.4", "d", "DM", "1/8", "", 3)});
    clickSection(control<HeaderBar>(w, "hcTopServs"), 5);
    EXPECT_EQ(maps(state().list.shownServs()), (std::vector<std::string>{"c", "b", "d", "a"}));
    clickSection(control<HeaderBar>(w, "hcTopServs"), 5);
    EXPECT_EQ(maps(state().list.shownServs()), (std::vector<std::string>{"a", "d", "b", "c"}));
}

TEST_F(WindowFixture, HeaderClickWhileDisconnectedSortsWithoutRedrawing) {
    MainWindow& w = open();
    showListing(threeServers());
    arrange(inside().link()).closed();
    // Taken as a copy before the click, so that the later comparison is with the rows as they were
    // drawn while still connected.
    const auto shown = maps(state().list.shownServs());
    const uint64_t version = inside().picture().version();

    clickSection(control<HeaderBar>(w, "hcTopServs"), 1);
    EXPECT_EQ(maps(state().list.servs()), (std::vector<std::string>{"dm2", "ra1", "ctf1"}));
    EXPECT_EQ(maps(state().list.shownServs()), shown);
    EXPECT_EQ(inside().picture().version(), version);
    EXPECT_EQ(control<PictureBox>(w, "ArrowDown")->x(), 166 + 27);
}

TEST_F(WindowFixture, ResizeMovesColumnsAndArrows) {
    MainWindow& w = open();
    showListing(threeServers());
    clickSection(control<HeaderBar>(w, "hcTopServs"),
                 2); // "type" ascending: arrowDown at left of type + 27
    ASSERT_EQ(control<PictureBox>(w, "ArrowDown")->x(), 166 + 88 + 27);

    dragBorder(control<HeaderBar>(w, "hcTopServs"), 1, 10); // "map" 10 wider
    EXPECT_EQ(state().sectionWidths[1], 98);
    // The arrow belongs to "type", whose left edge is the sum of the widths before it, so widening
    // "map" from 88 to 98 shifts it by 10.
    EXPECT_EQ(control<PictureBox>(w, "ArrowDown")->x(), 166 + 98 + 27);

    // The type column's text now starts 10 pixels further right: its first dark pixel on
    // row 0 (a selected row, fill 0xA89587) moves with it.
    const QImage& img = control<ListSurface>(w, "imServs")->image();
    // Returns the first x within 40 pixels that is not the selection fill, or -1 if there is none,
    // which then fails the lower bound below.
    auto firstText = [&](int from) {
        for (int x = from; x < from + 40; ++x)
            if (img.pixelColor(x, 10) != kSelected) return x;
        return -1;
    };
    EXPECT_EQ(img.pixelColor(166 + 98 + 2, 10), kSelected);
    const int text = firstText(166 + 98);
    EXPECT_GE(text, 166 + 98 + 5);
    EXPECT_LE(text, 166 + 98 + 8);

    arrange(inside().link()).closed(); // a resize while disconnected moves the arrow only
    const uint64_t version = inside().picture().version();
    dragBorder(control<HeaderBar>(w, "hcTopServs"), 1, -10);
    EXPECT_EQ(control<PictureBox>(w, "ArrowDown")->x(), 166 + 88 + 27);
    EXPECT_EQ(inside().picture().version(), version);
}

TEST_F(WindowFixture, SectionsDraggedToTheirMinimumsKeepTheListUsable) {
    MainWindow& w = open();
    std::vector<Server> rows;
    for (int i = 0; i < 30; ++i)
        rows.push_back(serv("10.0.1." + std::to_string(i), "dm" + std::to_string(i), "CTF", "8/8",
                            std::string(300, 'W'), i * 37));
    showListing(rows);
    // Each drag asks for far more than the section can give, so every width stops at its own
    // minimum.
    for (int k = 0; k < kSections; ++k)
        dragBorder(control<HeaderBar>(w, "hcTopServs"), k, -300);
    EXPECT_EQ(state().sectionWidths, (std::array<int, 6>{64, 37, 37, 38, 28, 38}));
    QTest::mouseClick(control<ListSurface>(w, "imServs"), Qt::LeftButton, {}, QPoint(10, 45));
    EXPECT_EQ(state().list.selIndex(), 2);
    // The sections now end at x = 242, yet the selection fill must still reach 480, well to the
    // right of the last column.
    EXPECT_EQ(control<ListSurface>(w, "imServs")->image().pixelColor(480, 45), kSelected);
}

TEST_F(WindowFixture, PressSelectsTheRowUnderThePointerWithAnyButton) {
    MainWindow& w = open();
    showListing(threeServers());
    ASSERT_EQ(state().list.selIndex(), 0); // a complete listing selects row 0

    // Rows are 20 pixels high, so y = 45 falls in row 2.
    QTest::mouseClick(control<ListSurface>(w, "imServs"), Qt::RightButton, {},
                      QPoint(300, 2 * 20 + 5));
    EXPECT_EQ(state().list.selIndex(), 2);
    EXPECT_EQ(state().list.selAddress(), "10.0.0.3");
    const QImage& img = control<ListSurface>(w, "imServs")->image();
    EXPECT_EQ(img.pixelColor(300, 2 * 20 + 1), kSelected);
    EXPECT_EQ(img.pixelColor(300, 1), QColor(Qt::white));
    EXPECT_EQ(img.pixelColor(300, 2 * 20 + 19), QColor(Qt::white)); // the line between rows

    // y = 105 would be row 5, but there are three rows, so the selection must stay as it was.
    QTest::mouseClick(control<ListSurface>(w, "imServs"), Qt::LeftButton, {},
                      QPoint(10, 5 * 20 + 5)); // below the rows
    EXPECT_EQ(state().list.selIndex(), 2);
}

TEST_F(WindowFixture, ScrollBarScrollsTheRows) {
    MainWindow& w = open();
    std::vector<Server> rows;
    for (int i = 0; i < 20; ++i)
        rows.push_back(serv("10.0.2." + std::to_string(i), "m"));
    showListing(rows);
    EXPECT_TRUE(control<QScrollBar>(w, "sbScroll")->isEnabled());
    // The maximum is the last row's index, so even that row can be scrolled to the top.
    EXPECT_EQ(control<QScrollBar>(w, "sbScroll")->maximum(), 19);

    control<QScrollBar>(w, "sbScroll")->setValue(5);
    EXPECT_EQ(inside().table().scrollTop(), 5);
    // The click is on the first visible line, so the selected index is the scroll offset plus 0,
    // which is 5.
    QTest::mouseClick(control<ListSurface>(w, "imServs"), Qt::LeftButton, {}, QPoint(10, 5));
    EXPECT_EQ(state().list.selIndex(), 5);
    EXPECT_EQ(state().list.selAddress(), "10.0.2.5");
    EXPECT_EQ(control<ListSurface>(w, "imServs")->image().pixelColor(300, 5), kSelected);

    // The list shrinks below the current offset of 5, and the redraw must bring the offset back to
    // 0 and disable the bar.
    test::keepFirst(state().list, 3);
    inside().table().drawServs();
    EXPECT_FALSE(control<QScrollBar>(w, "sbScroll")->isEnabled());
    EXPECT_EQ(inside().table().scrollTop(), 0);
}
