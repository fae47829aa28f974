/*
 * Draws the server list on a canvas that records rectangles and texts, then checks positions,
 * colours, the caption and the web script's calls. A test fills the state, redraws, and looks a
 * cell up by where its text starts: the column's left edge plus 5, at textY(line). Rows are 20
 * pixels high, and text is recorded a character at a time, because a colour code can change the
 * font within a cell. The table also remembers what is on the surface: a redraw paints again only
 * if something in view changed or a notice or a clear went over the list.
 */
#include "TableFixture.h"
#include "settings/SettingsStore.h"

using namespace vandrel;
using namespace vandrel::test;

namespace {

// Colours hold red in the lowest byte, then green, then blue: 0x00DCDB is green DC and red DB.
constexpr Colour kRed = 0x0000FF, kGreen = 0x00FF24, kDarkYellow = 0x00DCDB, kYellow = 0x00FFFF;

// Gives one colour per drawn character, so comparing with an expected vector checks the length of
// the text as well.
std::vector<Colour> fonts(const std::vector<DrawnText>& run) {
    std::vector<Colour> out;
    for (const auto& t : run)
        out.push_back(t.font);
    return out;
}

} // namespace

TEST_F(TableTest, EmptyListShowsNoServersAndArmsTheNotification) {
    // Without a version from the master the caption would be the bare program name, with no
    // counts.
    link.versionReceived(0, "127.0.0.1");
    // Row 2 does not exist in an empty list; the redraw has to bring the selection back to -1.
    state.list.select(2);
    redraw();

    ASSERT_FALSE(canvas.rects.empty());
    const FilledRect& clear = canvas.rects.front();
    EXPECT_EQ((std::array{clear.left, clear.top, clear.right, clear.bottom}),
              (std::array{0, 0, 490, 178}));
    EXPECT_EQ(clear.fill, kWhite);
    EXPECT_EQ(canvas.rects.size(), 1u);
    EXPECT_EQ(canvas.joined(), "No servers");
    for (const auto& t : run(5, 5))
        EXPECT_EQ(std::pair(t.font, t.fill), std::pair(kBlack, kWhite));
    EXPECT_EQ(text(5, 5), "No servers");
    EXPECT_EQ(state.list.selIndex(), -1);
    EXPECT_FALSE(bar.enabled);
    EXPECT_EQ(web.calls, std::vector<std::string>{"none"});
    EXPECT_EQ(log.starting("setCaption:"),
              std::vector<std::string>{"setCaption:NFK Vandrel - 0 servers / 0 players."});

    // Armed: the next redraw with a row announces it.
    notification.ticked = true;
    test::setRecords(state.list, {serv("1.1.1.1")});
    redraw();
    EXPECT_EQ(notification.calls,
              (std::vector<std::string>{"sound", "Server detected: host | dm2 (10 s)"}));
}

TEST_F(TableTest, RowCellsAndTextsSitOnTheirLinesAndColumns) {
    test::setRecords(state.list,
                     {serv("1.1.1.1", "alpha", "3/8", 40), serv("2.2.2.2", "beta", "3/8", -1)});
    redraw();

    for (int line = 0; line < 2; ++line) {
        const Server& s = state.list.servs()[size_t(line)];
        EXPECT_EQ(text(5, textY(line)), s.hostname);
        EXPECT_EQ(text(kCol[1] + 5, textY(line)), "dm2");
        EXPECT_EQ(text(kCol[2] + 5, textY(line)), "DM");
        EXPECT_EQ(text(kCol[3] + 5, textY(line)), "3/8");
        EXPECT_EQ(text(kCol[4] + 5, textY(line)), s.ip);
    }
    // A ping of -1 means there is none to show: no text, and further down no cell either, which is
    // why the second row has five cells and the first six.
    EXPECT_EQ(text(kCol[5] + 5, textY(0)), "40");
    EXPECT_EQ(text(kCol[5] + 5, textY(1)), "");

    // Each cell runs to the surface's right edge and leaves the row's last pixel line white.
    std::vector<std::array<int, 4>> cells;
    // Starts at 1 because the first rectangle is the clear of the whole surface.
    for (size_t i = 1; i < canvas.rects.size(); ++i) {
        const auto& r = canvas.rects[i];
        cells.push_back({r.left, r.top, r.right, r.bottom});
    }
    const std::vector<std::array<int, 4>> expected{
        {0, 0, 490, 19},    {166, 0, 490, 19},  {254, 0, 490, 19},  {296, 0, 490, 19},
        {341, 0, 490, 19},  {447, 0, 490, 19},  {0, 20, 490, 39},   {166, 20, 490, 39},
        {254, 20, 490, 39}, {296, 20, 490, 39}, {341, 20, 490, 39}, // no ping cell
    };
    EXPECT_EQ(cells, expected);
}

TEST_F(TableTest, WidenedSectionMovesTheColumnsRightOfIt) {
    test::setRecords(state.list, {serv("1.1.1.1", "alpha", "3/8", 40)});
    redraw();
    // Section 1 keeps its own left edge; columns 2 to 5 move by 10, hence the offset of 15 instead
    // of 5 below.
    state.sectionWidths[1] += 10; // dragged: the next redraw moves the columns
    redraw();
    EXPECT_EQ(text(kCol[1] + 5, textY(0)), "dm2");
    EXPECT_EQ(text(kCol[2] + 15, textY(0)), "DM");
    EXPECT_EQ(text(kCol[5] + 15, textY(0)), "40");
    EXPECT_EQ(canvas.rects.back().left, kCol[5] + 10);

    // Widths are brought into range before they are added up. The -5 counts as 0 and the four
    // large ones as kMaxSectionWidth, so the ping column starts at 4 * kMaxSectionWidth; raw
    // values would overflow the sum.
    state.sectionWidths = {INT32_MAX, INT32_MAX, -5, INT32_MAX, INT32_MAX, 43}; // damaged settings
    redraw();
    EXPECT_EQ(text(5, textY(0)), "alpha");
    EXPECT_EQ(canvas.rects.back().left, 4 * kMaxSectionWidth); // each width at the limit
}

TEST_F(TableTest, LoadColours) {
    struct Case {
        std::string load;
        bool selected;
        std::vector<Colour> colours;
    };
    const Colour w = kWhite, b = kBlack;
    // The colour comes from single characters: a leading 0 means empty, a first character equal to
    // the third means full. Selection turns dark yellow into yellow and black into white, but
    // leaves red as it is.
    const std::vector<Case> cases{
        {"0/8", false, {kDarkYellow, kDarkYellow, kDarkYellow}},
        {"8/8", false, {kRed, kRed, kRed}},
        {"3/8", false, {b, b, b}},
        {"0/0", false, {kDarkYellow, kDarkYellow, kDarkYellow}}, // the "0" test comes first
        {"0/8", true, {kYellow, kYellow, kYellow}},
        {"8/8", true, {kRed, kRed, kRed}},
        {"3/8", true, {w, w, w}},
        {"5", false, {b}}, // a short record: no third character to compare
        {"55", false, {b, b}},
        {"", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.load + (c.selected ? " selected" : ""));
        test::setRecords(state.list, {serv("1.1.1.1", "h", c.load)});
        // Selected after the records are set, so that the index refers to the new row; -1 selects
        // none.
        state.list.select(c.selected ? 0 : -1);
        redraw();
        EXPECT_EQ(fonts(run(kCol[3] + 5, textY(0))), c.colours);
    }
}

TEST_F(TableTest, PingColours) {
    struct Case {
        int32_t ping;
        std::string text;
        Colour colour;
    };
    // The values sit on both sides of the limits: green up to and including 50, dark yellow up to
    // and including 110, red above. 0 is a real ping and is drawn.
    const std::vector<Case> cases{{0, "0", kGreen},        {50, "50", kGreen},
                                  {51, "51", kDarkYellow}, {110, "110", kDarkYellow},
                                  {111, "111", kRed},      {999, "999", kRed}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ping);
        test::setRecords(state.list, {serv("1.1.1.1", "h", "3/8", c.ping)});
        redraw();
        // Also makes sure the run is not empty, in which case the loop below would check nothing.
        EXPECT_EQ(text(kCol[5] + 5, textY(0)), c.text);
        for (const auto& t : run(kCol[5] + 5, textY(0)))
            EXPECT_EQ(t.font, c.colour);
    }
}

TEST_F(TableTest, SelectedRowIsFilledAndDrawnWithTheSelectedPalette) {
    test::setRecords(state.list,
                     {serv("1.1.1.1", "one", "3/8", 20), serv("2.2.2.2", "two", "0/8", 20),
                      serv("3.3.3.3", "three", "3/8", 20)});
    state.list.select(1);
    redraw();

    for (const auto& r : canvas.rects) {
        // The top alone does not tell the clear from row 0, whose cells also start at 0 but end at
        // 19.
        if (r.top == 0 && r.bottom == 178) continue; // the clear
        EXPECT_EQ(r.fill, r.top == 20 ? kSelectedFill : kWhite) << r.left << "," << r.top;
    }
    for (const auto& t : canvas.texts)
        EXPECT_EQ(t.fill, t.y == textY(1) ? kSelectedFill : kWhite);
    EXPECT_EQ(fonts(run(5, textY(1))), std::vector<Colour>(3, kWhite));
    EXPECT_EQ(fonts(run(5, textY(0))), std::vector<Colour>(3, kBlack));
    EXPECT_EQ(fonts(run(kCol[3] + 5, textY(1))), std::vector<Colour>(3, kYellow));
    // The ping keeps its green in a selected row, unlike the load, which changes to the selected
    // palette.
    EXPECT_EQ(fonts(run(kCol[5] + 5, textY(1))), std::vector<Colour>(2, kGreen));
}

TEST_F(TableTest, ColoursSettingDecidesOnTheHostnameCodesOnly) {
    test::setRecords(state.list, {serv("1.1.1.1", "^1Re^^dX", "3/8", -1, "^2dm")});
    // Only a stored 1 turns the colours on; 2 has to behave like 0.
    for (uint8_t colors : {0, 1, 2}) {
        SCOPED_TRACE(int(colors));
        state.settings.colors = storedFlag(colors);
        redraw();
        if (colors == 1) {
            // ^1 turns the font red, the caret before another caret is drawn as it is, and ^d then
            // switches to black for the X. With colours off, ^1 and ^^ are dropped as pairs and
            // the d stays.
            EXPECT_EQ(text(5, textY(0)), "Re^X"); // "^d" selects the default colour
            EXPECT_EQ(fonts(run(5, textY(0))), (std::vector<Colour>{kRed, kRed, kRed, kBlack}));
        } else {
            EXPECT_EQ(text(5, textY(0)), "RedX"); // every caret goes with its next character
            EXPECT_EQ(fonts(run(5, textY(0))), std::vector<Colour>(4, kBlack));
        }
        // The map name follows its codes whatever the setting says.
        EXPECT_EQ(fonts(run(kCol[1] + 5, textY(0))), std::vector<Colour>(2, kGreen));
    }
}

TEST_F(TableTest, WebScriptGetsEveryRowInOrder) {
    test::setRecords(state.list,
                     {serv("1.1.1.1", "^1Red^7Fox", "2/8"), serv("2.2.2.2", "^1^2Fox", "0/8"),
                      serv("3.3.3.3", "a'b", "5/8", -1, "^3ctf")});
    redraw();
    // 3 rows and 2 + 0 + 5 = 7 players. Hostnames arrive without their codes, though a code
    // directly behind a removed one stays, as in ^2Fox; map names keep theirs.
    EXPECT_EQ(web.calls, (std::vector<std::string>{"begin 3 7", "row RedFox | dm2",
                                                   "row ^2Fox | dm2", "row a'b | ^3ctf", "end"}));
}

TEST_F(TableTest, FilteredRowsAreNotShown) {
    test::setRecords(state.list,
                     {serv("1.1.1.1", "dm"), serv("2.2.2.2", "ctf", "3/8", -1, "m", "CTF")});
    // Bits in the mask hide types: 4 hides CTF, and adding 1 hides DM too. With no row left the
    // list looks as if it held no records.
    state.list.setFilterMask(4);
    redraw();
    EXPECT_EQ(text(5, textY(0)), "dm");
    EXPECT_TRUE(run(5, textY(1)).empty());
    state.list.setFilterMask(1 | 4);
    redraw();
    EXPECT_EQ(canvas.joined(), "No servers");
}

TEST_F(TableTest, CaptionCountsServersAndPlayersWhileConnected) {
    test::setRecords(state.list, {serv("1.1.1.1", "a", "2/8"), serv("2.2.2.2", "b", "0/8"),
                                  serv("3.3.3.3", "c", "5/8")});
    redraw();
    EXPECT_EQ(status.caption, "NFK Vandrel");
    link.versionReceived(0, "127.0.0.1");
    redraw();
    EXPECT_EQ(status.caption, "NFK Vandrel - 3 servers / 7 players.");
}

TEST_F(TableTest, NoticeIsDrawnOverThePictureUnselected) {
    test::setRecords(state.list, {serv("1.1.1.1")});
    state.list.select(0);
    redraw();
    const size_t rects = canvas.rects.size();
    // A wrong colour is left on purpose, so the test passes only if the notice sets its own fill.
    canvas.fill = kSelectedFill; // left by the selected row
    table.drawNotice("Error 10061");
    EXPECT_EQ(canvas.rects.size(), rects); // nothing cleared
    EXPECT_EQ(text(5, 5), "Error 10061");
    for (const auto& t : run(5, 5))
        EXPECT_EQ(std::pair(t.font, t.fill), std::pair(kBlack, kWhite));
}

TEST_F(TableTest, ClearPaintsTheWholeSurfaceWhite) {
    canvas.fill = kSelectedFill;
    table.clearServs();
    ASSERT_EQ(canvas.rects.size(), 1u);
    const auto& r = canvas.rects[0];
    EXPECT_EQ((std::array{r.left, r.top, r.right, r.bottom, int(r.fill)}),
              (std::array{0, 0, 490, 178, int(kWhite)}));
    // White also stays set as the fill for whatever is drawn next.
    EXPECT_EQ(canvas.fill, kWhite);
}

TEST_F(TableTest, RedrawThatChangesOnlyRowsOutOfViewLeavesTheSurfaceAlone) {
    addRows(20);
    link.versionReceived(0, "127.0.0.1");
    redraw();
    canvas.clear();
    state.list.setPing(15, 30);
    state.list.append(serv("10.0.1.1"));
    redraw();
    EXPECT_TRUE(canvas.rects.empty());
    EXPECT_TRUE(canvas.texts.empty());
    EXPECT_EQ(status.caption, "NFK Vandrel - 21 servers / 63 players.");

    state.list.setPing(8, 30); // line 8, partly visible
    redraw();
    EXPECT_EQ(text(kCol[5] + 5, textY(8)), "30");
    EXPECT_EQ(text(5, textY(0)), "host"); // the whole surface again
}

TEST_F(TableTest, RedrawAfterANoticeOrAClearPaintsTheWholeList) {
    addRows(3);
    redraw();
    for (const auto& drawOver : std::vector<std::function<void()>>{
             [&] { table.drawNotice("Error 10061"); }, [&] { table.clearServs(); }}) {
        drawOver();
        // Forgets what the notice or clear itself drew, so the checks see only the redraw. The
        // records have not changed since the last one, so it paints only because the table knows
        // its picture was drawn over.
        canvas.clear();
        table.drawServs();
        EXPECT_EQ(canvas.rects.front().bottom, 178);
        EXPECT_EQ(text(kCol[4] + 5, textY(2)), "10.0.0.2");
    }
}
