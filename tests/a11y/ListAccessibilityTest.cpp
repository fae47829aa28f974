// The list surface as Qt's accessibility serves it, with a reader on the AT-SPI bus so that
// Qt sends events; they are caught here before they leave.
#include "tests/app/WindowFixture.h"
#include <QAccessible>
#include <QScrollBar>
#include <QTest>
#include <vector>

using namespace vandrel;
using namespace vandrel::test;

namespace {

// What a redraw told about the surface: a cell's event or a change of the rows.
struct Told {
    QAccessible::Event type;
    // Fields that do not apply stay -1, so the defaulted comparison covers whole events: a cell's
    // event must also have no change or row range.
    int row = -1, column = -1;
    int change = -1, first = -1, last = -1; // of a TableModelChanged

    bool operator==(const Told&) const = default;
};

// Lets gtest show the expected and actual events in words when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Told& t) {
    return out << "{type " << int(t.type) << " cell " << t.row << "," << t.column << " change "
               << t.change << " rows " << t.first << ".." << t.last << "}";
}

// Globals because Qt's update handler is a plain function pointer and cannot carry a fixture with
// it.
QObject* watched = nullptr;
std::vector<Told> told;

// Events about other objects are left out. An event about a cell still names the surface as its
// object; the cell itself is reached through the event's interface.
void record(QAccessibleEvent* event) {
    if (event->object() != watched) return;
    Told t{event->type()};
    if (event->type() == QAccessible::TableModelChanged) {
        const auto* change = static_cast<QAccessibleTableModelChangeEvent*>(event);
        t.change = change->modelChangeType();
        t.first = change->firstRow();
        t.last = change->lastRow();
    } else if (QAccessibleInterface* iface = event->accessibleInterface()) {
        if (QAccessibleTableCellInterface* cell = iface->tableCellInterface()) {
            t.row = cell->rowIndex();
            t.column = cell->columnIndex();
        }
    }
    told.push_back(t);
}

Told cellTold(QAccessible::Event type, int row, int column = 0) {
    return {type, row, column};
}
Told rowsTold(QAccessibleTableModelChangeEvent::ModelChangeType change, int first = -1,
              int last = -1) {
    return {QAccessible::TableModelChanged, -1, -1, change, first, last};
}

std::vector<Server> servers(int n) {
    std::vector<Server> rows;
    for (int i = 0; i < n; ++i)
        rows.push_back(serv("127.0.0." + std::to_string(i + 2), "dm" + std::to_string(i)));
    return rows;
}

// Opens the window with accessibility active and record installed in place of the earlier handler.
// Each test starts with told empty, so it sees the events of its own actions, and list is the
// surface's interface as a reader would get it.
class ListReaderFixture : public WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        // The bus switches accessibility on asynchronously. Without it Qt sends no events, and the
        // tests expecting them would fail for no visible reason.
        ASSERT_TRUE(QTest::qWaitFor([] { return QAccessible::isActive(); }, 20000))
            << "no AT-SPI bus";
        previous_ = QAccessible::installUpdateHandler(record);
        open();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        surface = control<QWidget>(*window, "imServs");
        // Set after the window is open and active, so that phase is not recorded. told outlives a
        // test and has to be emptied of an earlier one's events.
        watched = surface;
        told.clear();
        list = QAccessible::queryAccessibleInterface(surface);
        ASSERT_NE(list, nullptr);
        ASSERT_NE(list->tableInterface(), nullptr);
    }
    void TearDown() override {
        // The handler goes back before the window is torn down, so closing it does not reach
        // record, and watched does not outlive the surface.
        QAccessible::installUpdateHandler(previous_);
        watched = nullptr;
        WindowFixture::TearDown();
    }

    QAccessibleTableInterface& table() { return *list->tableInterface(); }
    QString text(int row, int column) {
        return table().cellAt(row, column)->text(QAccessible::Name);
    }
    // Counts lines from the top of the surface, which equal rows only while the list is not
    // scrolled; the 5 pixels put the click inside the line.
    void click(int line) {
        QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(100, line * kLineHeight + 5));
    }

    QWidget* surface = nullptr;
    QAccessibleInterface* list = nullptr;

  private:
    QAccessible::UpdateHandler previous_ = nullptr;
};

} // namespace

TEST_F(ListReaderFixture, ReadsTheRowsInWordsWithTheHeaderTitles) {
    state().settings.colors = true; // the surface draws the codes; a reader never hears them
    showListing({serv("127.0.0.2", "dm2", "DM", "3/8", "^1Red ^7Arena", 35),
                 serv("127.0.0.3", "ctf1", "CTF", "0/8", "^4\xD0\xF3\xF1 ^^9x", -1)});

    EXPECT_EQ(list->role(), QAccessible::Table);
    ASSERT_EQ(table().rowCount(), 2);
    ASSERT_EQ(table().columnCount(), 6);
    // The colour codes are gone from the names. The bytes D0 F3 F1 are CP1251 for three Cyrillic
    // letters, and "^^" goes as one code, leaving "9x". A ping of -1 reads as empty text.
    const QStringList rows[] = {
        {"Red Arena", "dm2", "DM", "3/8", "127.0.0.2", "35"},
        {QString::fromUtf8("Рус 9x"), "ctf1", "CTF", "0/8", "127.0.0.3", ""}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 6; ++c)
            EXPECT_EQ(text(r, c), rows[r][c]) << r << "," << c;
    // A row past the last gives null, not a cell without content.
    EXPECT_EQ(table().cellAt(2, 0), nullptr);

    const QStringList titles{"hostname", "map", "type", "load", "IP", "ping"};
    for (int c = 0; c < 6; ++c) {
        EXPECT_EQ(table().columnDescription(c), titles[c]);
        const auto headers = table().cellAt(1, c)->tableCellInterface()->columnHeaderCells();
        ASSERT_EQ(headers.size(), 1);
        EXPECT_EQ(headers[0]->role(), QAccessible::ColumnHeader);
        EXPECT_EQ(headers[0]->text(QAccessible::Name), titles[c]);
        // Headers first, then the cells row by row: what AT-SPI counts on.
        EXPECT_EQ(list->indexOfChild(headers[0]), c);
        EXPECT_EQ(list->child(c), headers[0]);
    }
    QAccessibleInterface* cell = table().cellAt(1, 4);
    // The six headers take children 0 to 5 and row 0 takes 6 to 11, so row 1, column 4 is child
    // 16.
    EXPECT_EQ(list->indexOfChild(cell), 2 * 6 + 4);
    EXPECT_EQ(list->child(2 * 6 + 4), cell);
    EXPECT_EQ(cell->tableCellInterface()->table(), list);

    // The listing selects its first row.
    EXPECT_EQ(table().selectedRows(), QList<int>{0});
    EXPECT_TRUE(table().cellAt(0, 3)->state().selected);
    EXPECT_FALSE(table().cellAt(1, 3)->state().selected);
}

TEST_F(ListReaderFixture, RowsPastWhatTheTableDrawsAreLeftOut) {
    showListing(servers(kMaxViewRows + 20));
    EXPECT_EQ(table().rowCount(), kMaxViewRows);
    // The extra 1 is the header row.
    EXPECT_EQ(list->childCount(), (kMaxViewRows + 1) * 6);
}

TEST_F(ListReaderFixture, AClickTellsTheNewRowSelectedAndFocused) {
    showListing(servers(5));
    told.clear();

    click(3);
    // The order counts: the old row is let go before the new one is selected and focused. The
    // events name the cell in column 0, cellTold's default, wherever in the row the click fell.
    EXPECT_EQ(told, (std::vector<Told>{cellTold(QAccessible::SelectionRemove, 0),
                                       cellTold(QAccessible::Selection, 3),
                                       cellTold(QAccessible::Focus, 3)}));
    EXPECT_EQ(table().selectedRows(), QList<int>{3});
    EXPECT_TRUE(table().cellAt(3, 0)->state().focused);
    EXPECT_FALSE(table().cellAt(0, 0)->state().focused);

    // The same row again, and below the last row: the selection stays, nothing is told.
    told.clear();
    click(3);
    click(7);
    EXPECT_EQ(told, std::vector<Told>{});
}

TEST_F(ListReaderFixture, RowsThatComeAndGoAreTold) {
    using Change = QAccessibleTableModelChangeEvent;
    showListing(servers(3));
    // Only the first event is pinned down; what follows the reset is left open.
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told[0], rowsTold(Change::ModelReset));

    QAccessibleInterface* kept = table().cellAt(0, 4);
    // An id is kept here instead of the pointer, because this cell is to be destroyed and the
    // pointer could not be used afterwards.
    const QAccessible::Id goneId = QAccessible::uniqueId(table().cellAt(2, 4));
    told.clear();
    for (const char* ip : {"127.0.0.20", "127.0.0.21"})
        state().list.append(serv(ip, "dm"));
    // One draw after two appends: rows 3 and 4 arrive as a single range, not as two events.
    inside().table().drawServs();
    EXPECT_EQ(told, std::vector<Told>{rowsTold(Change::RowsInserted, 3, 4)});

    // A new listing of one server: the places past it go, the first reads its new row.
    told.clear();
    showListing({serv("127.0.0.9", "dm9")});
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told[0], rowsTold(Change::ModelReset));
    EXPECT_EQ(table().rowCount(), 1);
    // The id no longer finds an interface, which shows that the cell of the vanished row was
    // removed.
    EXPECT_EQ(QAccessible::accessibleInterface(goneId), nullptr);
    // A cell belongs to a place in the table, not to a server: the same interface stays at row 0
    // and reads the new address.
    EXPECT_EQ(table().cellAt(0, 4), kept);
    EXPECT_EQ(kept->text(QAccessible::Name), "127.0.0.9");
}

TEST_F(ListReaderFixture, APingTellsTheCellsAReaderHolds) {
    showListing(servers(3));
    // Asking for the cell is what makes it one a reader holds, so its change has to be told.
    QAccessibleInterface* held = table().cellAt(1, 5);
    EXPECT_EQ(held->text(QAccessible::Name), "");
    told.clear();

    state().list.setPing(0, 12); // row 0's ping cell was never asked for
    state().list.setPing(1, 42);
    inside().table().drawServs();
    EXPECT_EQ(told, std::vector<Told>{cellTold(QAccessible::NameChanged, 1, 5)});
    EXPECT_EQ(held->text(QAccessible::Name), "42");
}

TEST_F(ListReaderFixture, CellsStandWhereTheSurfaceDrawsThem) {
    showListing(servers(20));
    // Row 5 is now the top line, so its first cell must start at the surface's own corner.
    control<QScrollBar>(*window, "sbScroll")->setValue(5);
    ASSERT_EQ(inside().table().scrollTop(), 5);

    const QRect topLeft = table().cellAt(5, 0)->rect();
    EXPECT_EQ(topLeft.topLeft(), surface->mapToGlobal(QPoint(0, 0)));
    EXPECT_EQ(topLeft.height(), kLineHeight - 1);
    const QRect ip = table().cellAt(7, 4)->rect();
    // Column 4 begins after the four widths before it, 341 pixels from the left.
    EXPECT_EQ(ip.left(), surface->mapToGlobal(QPoint(166 + 88 + 42 + 45, 0)).x());
    // childAt is the way back from rect, both in screen coordinates.
    EXPECT_EQ(list->childAt(ip.center().x(), ip.center().y()), table().cellAt(7, 4));

    // Scrolled by 5, the surface shows rows 5 to 13. A row that is partly visible still counts as
    // on screen; the rows just outside, 4 and 14, do not.
    EXPECT_TRUE(table().cellAt(4, 0)->state().offscreen);
    EXPECT_FALSE(table().cellAt(5, 0)->state().offscreen);
    EXPECT_FALSE(table().cellAt(13, 0)->state().offscreen); // the line cut by the bottom edge
    EXPECT_TRUE(table().cellAt(14, 0)->state().offscreen);
}
