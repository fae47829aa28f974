/*
 * Lets screen readers use the painted server list as a table. Qt asks a factory for the surface's
 * interface; the factory looks the surface up in a map and makes the table interface, which makes
 * header and cell interfaces as they are asked for and keeps their ids by row and column. Cells
 * store a place, not a server, and read the list afresh when asked. After a redraw, the new state
 * is compared with the last one and sent as events: first the change in rows, which makes the
 * table drop cells past the end, then changed texts, then the selection.
 */
#include "app/ListAccessibility.h"
#include "app/ServerTable.h"
#include "core/Columns.h"
#include "core/Cp1251.h"
#include <QAccessibleWidget>
#include <QHeaderView>
#include <algorithm>
#include <map>
#include <unordered_map>
#include <utility>

namespace vandrel {

namespace {

// The children of the table: the column headers, then the cells row by row, as Qt's own
// tables count them (AT-SPI takes the first row of indexes for the headers).
int childIndex(int row, int column) {
    // Row -1 stands for the headers, so header 2 has index 2 and column 2 of row 0 has index
    // kSections + 2. child() does the reverse, and the two must stay in step.
    return (row + 1) * kSections + column;
}

// The rows the table can draw; a reader gets no row that the surface could not show.
int tableRows(const ServerList& list) {
    // The smaller value is taken before the narrowing to int. Row checks here go through this
    // count, so a row past the limit is treated as absent even if the list holds it.
    return int(std::min<size_t>(list.shownServs().size(), kMaxViewRows));
}

QString screenText(const std::string& cp1251) {
    return QString::fromStdString(cp1251ToUtf8(cp1251));
}

// The words of a cell: what the surface shows, without the colour codes it draws with.
QString cellText(const Server& row, int column) {
    return screenText(columnText(row, Column(column), false));
}

// Leads from a surface to its list, because the factory Qt calls is a static function and gets
// just the object. The map is made on first use, so it exists before the first list enters itself.
std::unordered_map<const QObject*, ListAccessibility*>& lists() {
    static std::unordered_map<const QObject*, ListAccessibility*> bySurface;
    return bySurface;
}

} // namespace

// The widget base answers for the surface as a whole and the table base adds rows and columns. Qt
// owns the object, while owner_ is a plain reference: the owner deletes this interface in its own
// destructor so that the reference can't dangle.
class ListTableAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
  public:
    explicit ListTableAccessible(ListAccessibility& owner);
    ~ListTableAccessible() override;

    QString text(QAccessible::Text t) const override;
    // The index just past the last cell is also the count: two rows give 3 * kSections, the
    // headers included.
    int childCount() const override { return childIndex(rowCount(), 0); }
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override;
    // At most one row is selected, and always as a whole, so this is either 0 or kSections.
    int selectedCellCount() const override { return selectedRowCount() * kSections; }
    QList<QAccessibleInterface*> selectedCells() const override;
    QString columnDescription(int column) const override { return title(column); }
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return selectedRow() < 0 ? 0 : 1; }
    int columnCount() const override { return kSections; }
    int rowCount() const override { return tableRows(deps().list); }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override;
    bool isColumnSelected(int) const override { return false; }
    // The test for a negative row matters because selectedRow() gives -1 for no selection, which
    // would otherwise match row -1.
    bool isRowSelected(int row) const override { return row >= 0 && row == selectedRow(); }
    // The selection follows the pointer and the keys only.
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent* event) override;

    // For the cells.
    const ListAccessibility::Deps& deps() const { return owner_.deps_; }
    int selectedRow() const;
    bool rowInView(int row) const;
    bool windowActive() const { return widget()->window()->isActiveWindow(); }
    QString title(int column) const;
    QRect cellRect(int row, int column) const;
    QRect headerRect(int column) const;
    QAccessibleInterface* headerCell(int column) const { return cell(-1, column); }

    // After a redraw: each cell that a reader has asked for and whose text changed.
    void tellChangedNames();

  private:
    // Made once per place when first asked for, and kept while the place exists, so that a
    // reader holding one keeps it across redraws. Row -1: the column headers.
    QAccessibleInterface* cell(int row, int column) const;

    ListAccessibility& owner_;
    // Mutable because the const lookups fill it on demand. The ordering by row, then column, is
    // what lets modelChange() cut off the vanished rows as one tail of the map.
    mutable std::map<std::pair<int, int>, QAccessible::Id> cells_;
};

namespace {

// A place of the table without an object or children of its own, read only.
class TableLeaf : public QAccessibleInterface {
  public:
    explicit TableLeaf(ListTableAccessible& table) : table_(table) {}

    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return table_.window(); }
    QAccessibleInterface* parent() const override { return &table_; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override {}

  protected:
    ListTableAccessible& table_;
};

class HeaderCell : public TableLeaf {
  public:
    HeaderCell(ListTableAccessible& table, int column) : TableLeaf(table), column_(column) {}

    bool isValid() const override { return table_.isValid(); }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? table_.title(column_) : QString();
    }
    QRect rect() const override { return table_.headerRect(column_); }
    QAccessible::Role role() const override { return QAccessible::ColumnHeader; }
    QAccessible::State state() const override { return {}; }

    int column() const { return column_; }
    const ListTableAccessible& table() const { return table_; }

  private:
    int column_;
};

// A cell is tied to its place: when the list is sorted anew, the same cell reads whichever server
// now stands in its row. told_ keeps the last text compared, so that a redraw announces real
// changes only.
class Cell : public TableLeaf, public QAccessibleTableCellInterface {
  public:
    Cell(ListTableAccessible& table, int row, int column)
        : TableLeaf(table), row_(row), column_(column), told_(name()) {}

    // A reader may still hold a cell after the list has shrunk; the cell then reports itself
    // invalid.
    bool isValid() const override { return table_.isValid() && row_ < table_.rowCount(); }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? name() : QString();
    }
    QRect rect() const override { return table_.cellRect(row_, column_); }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.selectable = s.focusable = true;
        s.selected = isSelected();
        // The keys act on the selected row while the window has them.
        s.focused = s.selected && table_.windowActive();
        s.offscreen = !table_.rowInView(row_);
        return s;
    }
    // With two base classes, the pointer has to be cast to the requested one before it becomes a
    // void*, since the bases lie at different addresses within the object.
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::TableCellInterface
                   ? static_cast<QAccessibleTableCellInterface*>(this)
                   : nullptr;
    }

    bool isSelected() const override { return table_.isRowSelected(row_); }
    QList<QAccessibleInterface*> columnHeaderCells() const override {
        return {table_.headerCell(column_)};
    }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return column_; }
    int rowIndex() const override { return row_; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return &table_; }

    const ListTableAccessible& owner() const { return table_; }
    // The text differs from the one this asked last (the first time: when made).
    bool nameChanged() {
        // Asking also stores the new text, so a second call without a change in between returns
        // false.
        QString now = name();
        if (now == told_) return false;
        told_ = std::move(now);
        return true;
    }

  private:
    QString name() const {
        const ServRows& rows = table_.deps().list.shownServs();
        // The row is checked against the present count at each reading, so a cell whose row has
        // gone gives an empty text instead of reading past the end of the list.
        return row_ < table_.rowCount() ? cellText(rows[size_t(row_)], column_) : QString();
    }

    // Must stay declared before told_: members are initialised in this order, and told_ gets its
    // first value from name(), which reads both.
    int row_, column_;
    QString told_;
};

} // namespace

ListTableAccessible::ListTableAccessible(ListAccessibility& owner)
    : QAccessibleWidget(&owner.deps_.surface, QAccessible::Table), owner_(owner) {}

// The cells refer to this table and are registered with Qt by id, so they have to go with it.
// Clearing the owner's pointer keeps redrawn() and the owner's destructor from using a deleted
// interface.
ListTableAccessible::~ListTableAccessible() {
    for (const auto& [place, id] : cells_)
        QAccessible::deleteAccessibleInterface(id);
    owner_.interface_ = nullptr;
}

QString ListTableAccessible::text(QAccessible::Text t) const {
    // The surface is a picture: its name says what the rows are.
    if (t == QAccessible::Name) return QStringLiteral("servers");
    return QAccessibleWidget::text(t);
}

QAccessibleInterface* ListTableAccessible::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    // Index kSections + 2 gives row 0, column 2; index 2 gives row -1, the header of column 2. The
    // check above keeps negative numbers out of the division.
    return cell(index / kSections - 1, index % kSections);
}

// The comparison with this table rejects places of another list, which have the same types. A cell
// past the last row also gives -1, as its index would lie beyond childCount().
int ListTableAccessible::indexOfChild(const QAccessibleInterface* child) const {
    if (auto* header = dynamic_cast<const HeaderCell*>(child); header && &header->table() == this)
        return header->column();
    if (auto* c = dynamic_cast<const Cell*>(child); c && &c->owner() == this && c->isValid())
        return childIndex(c->rowIndex(), c->columnIndex());
    return -1;
}

QAccessibleInterface* ListTableAccessible::childAt(int x, int y) const {
    const QWidget& surface = deps().surface;
    const QPoint p = surface.mapFromGlobal(QPoint(x, y));
    if (!surface.rect().contains(p)) return nullptr;
    // Adds the first row in view to the line under the point: with scrollTop() at 10, a point in
    // the third line gives row 12. Below the last row or beside the last column, cellAt() rejects
    // the result and returns null.
    return cellAt(deps().table.scrollTop() + p.y() / kLineHeight,
                  deps().header.logicalIndexAt(p.x()));
}

void* ListTableAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

// The range is checked here because cell() makes an interface for whatever place it is given, and
// would take a negative row for a header.
QAccessibleInterface* ListTableAccessible::cellAt(int row, int column) const {
    if (row < 0 || row >= rowCount() || column < 0 || column >= kSections) return nullptr;
    return cell(row, column);
}

QList<QAccessibleInterface*> ListTableAccessible::selectedCells() const {
    QList<QAccessibleInterface*> cells;
    if (const int row = selectedRow(); row >= 0)
        for (int column = 0; column < kSections; ++column)
            cells.append(cell(row, column));
    return cells;
}

QList<int> ListTableAccessible::selectedRows() const {
    if (const int row = selectedRow(); row >= 0) return {row};
    return {};
}

// Qt calls this while a table event is being sent. The event's own range isn't needed, as the
// present row count decides.
void ListTableAccessible::modelChange(QAccessibleTableModelChangeEvent*) {
    // The places past the last row are gone; the others stay and read their new rows.
    const int rows = rowCount();
    // With 3 rows left, this starts at place (3, 0) and runs to the end; the headers, at row -1,
    // sort first and stay. The interface is deleted before its entry, which holds the id needed
    // for that.
    for (auto it = cells_.lower_bound({rows, 0}); it != cells_.end();) {
        QAccessible::deleteAccessibleInterface(it->second);
        it = cells_.erase(it);
    }
}

// A selection beyond the rows offered to the reader counts as none, so no event or state refers to
// a child that doesn't exist.
int ListTableAccessible::selectedRow() const {
    const ServerList& list = deps().list;
    return list.hasSelection() && list.selIndex() < rowCount() ? list.selIndex() : -1;
}

bool ListTableAccessible::rowInView(int row) const {
    const int top = deps().table.scrollTop();
    // Rounded up so that a partly visible last line counts: a surface two and a half lines high
    // has three, and with the top at row 4, rows 4 to 6 are in view.
    const int lines = (deps().surface.height() + kLineHeight - 1) / kLineHeight;
    return row >= top && row < top + lines;
}

QString ListTableAccessible::title(int column) const {
    return deps().header.model()->headerData(column, Qt::Horizontal).toString();
}

QRect ListTableAccessible::cellRect(int row, int column) const {
    const QHeaderView& header = deps().header;
    // Negative for rows scrolled off the top: with scrollTop() at 5, row 3 lies two lines above
    // the surface.
    const int y = (row - deps().table.scrollTop()) * kLineHeight;
    const QPoint topLeft = deps().surface.mapToGlobal(QPoint(header.sectionPosition(column), y));
    // The last pixel line of a row is the white line between two rows.
    return {topLeft, QSize(header.sectionSize(column), kLineHeight - 1)};
}

QRect ListTableAccessible::headerRect(int column) const {
    const QHeaderView& header = deps().header;
    const QPoint topLeft =
        header.viewport()->mapToGlobal(QPoint(header.sectionViewportPosition(column), 0));
    return {topLeft, QSize(header.sectionSize(column), header.viewport()->height())};
}

void ListTableAccessible::tellChangedNames() {
    for (const auto& [place, id] : cells_) {
        auto* c = dynamic_cast<Cell*>(QAccessible::accessibleInterface(id));
        // Headers fail the cast and are passed over. nameChanged() comes last because it
        // overwrites the remembered text, which should happen only for a cell that can be
        // reported.
        if (!c || !c->isValid() || !c->nameChanged()) continue;
        QAccessibleEvent event(&deps().surface, QAccessible::NameChanged);
        event.setChild(childIndex(place.first, place.second));
        QAccessible::updateAccessibility(&event);
    }
}

// Callers check the range first. Registering hands the new interface to Qt, which finds it again
// by id; the const_cast is needed because the places return the table as their non-const parent.
QAccessibleInterface* ListTableAccessible::cell(int row, int column) const {
    const auto place = std::pair(row, column);
    if (auto it = cells_.find(place); it != cells_.end())
        return QAccessible::accessibleInterface(it->second);
    auto* self = const_cast<ListTableAccessible*>(this);
    QAccessibleInterface* made =
        row < 0 ? static_cast<QAccessibleInterface*>(new HeaderCell(*self, column))
                : new Cell(*self, row, column);
    cells_.emplace(place, QAccessible::registerAccessibleInterface(made));
    return made;
}

ListAccessibility::ListAccessibility(Deps deps) : deps_(deps) {
    // The static makes the installation happen once per program, however many lists are made. The
    // comma expression supplies a value to initialise it with, as installFactory() returns none.
    [[maybe_unused]] static const bool installed =
        (QAccessible::installFactory(&ListAccessibility::factory), true);
    lists()[&deps_.surface] = this;
}

ListAccessibility::~ListAccessibility() {
    // Taken out of the map first, so that the factory can't make a new interface that refers to an
    // owner being destroyed.
    lists().erase(&deps_.surface);
    // The widget may outlive this: its interface goes now, and Qt makes a plain one if asked.
    if (interface_) QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(interface_));
}

// Null for an object that isn't a registered surface leaves that object to Qt's other factories.
// The pointer kept here is only for use; Qt owns the interface.
QAccessibleInterface* ListAccessibility::factory(const QString&, QObject* object) {
    const auto it = lists().find(object);
    if (it == lists().end()) return nullptr;
    return it->second->interface_ = new ListTableAccessible(*it->second);
}

void ListAccessibility::redrawn(const ServerList& list) {
    const int rows = tableRows(list);
    const int selected = list.hasSelection() && list.selIndex() < rows ? list.selIndex() : -1;
    // Stored before the check for a reader, so that one started later hears changes since the
    // latest redraw and not since some long past state.
    const Seen before =
        std::exchange(seen_, Seen{list.shownServs().epoch(), rows, selected,
                                  selected < 0 ? std::string() : list.selected().ip});
    // No reader: nothing to tell, and no interface is made for it.
    if (!QAccessible::isActive()) return;

    QObject* surface = &deps_.surface;
    // A new epoch or fewer rows is told as a reset; growth within one epoch is told as an
    // insertion, so going from 5 rows to 8 reports rows 5 to 7. This precedes the text changes so
    // that vanished cells are already gone.
    if (seen_.epoch != before.epoch || rows < before.rows) {
        QAccessibleTableModelChangeEvent reset(surface,
                                               QAccessibleTableModelChangeEvent::ModelReset);
        QAccessible::updateAccessibility(&reset);
    } else if (rows > before.rows) {
        QAccessibleTableModelChangeEvent added(surface,
                                               QAccessibleTableModelChangeEvent::RowsInserted);
        added.setFirstRow(before.rows);
        added.setLastRow(rows - 1);
        QAccessible::updateAccessibility(&added);
    }
    if (interface_) interface_->tellChangedNames();

    // The address is compared as well as the row, so another server arriving at the selected row
    // is announced although the row number is the same.
    if (selected == before.selected && seen_.address == before.address) return;
    // On the row's first cell, the hostname, as a reader says the row by.
    const auto tell = [surface](QAccessible::Event type, int row) {
        QAccessibleEvent event(surface, type);
        event.setChild(childIndex(row, 0));
        QAccessible::updateAccessibility(&event);
    };
    // The removal is told only if the old row still exists and differs from the new one. Moving
    // from row 2 to row 5 sends a removal for 2, then a selection for 5, then the focus if the
    // window is active.
    if (before.selected >= 0 && before.selected < rows && before.selected != selected)
        tell(QAccessible::SelectionRemove, before.selected);
    if (selected < 0) return;
    tell(QAccessible::Selection, selected);
    if (deps_.surface.window()->isActiveWindow()) tell(QAccessible::Focus, selected);
}

} // namespace vandrel
