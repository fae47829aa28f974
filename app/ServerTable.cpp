#include "app/ServerTable.h"
#include "app/ColouredText.h"
#include "app/ScreenText.h"
#include "core/ColourCodes.h"
#include "core/Columns.h"
#include <algorithm>
#include <array>
#include <span>
#include <utility>

namespace vandrel {

namespace {

// Text x of column k is starts[k] + 5; text y of a line is 20 * line + 3.
constexpr int kTextInset = 5;
constexpr int kTextTop = 3;

std::string loadText(const Server& row) {
    if (noPlayers(row)) return "^3" + row.load;
    if (full(row)) return "^1" + row.load;
    return row.load;
}

// The later code wins: up to 50 green, up to 110 colour 3, above red.
std::string pingText(int32_t ping) {
    // Codes are put in front, so a later test's code stands further left: 30 becomes "^3^230",
    // where the ^2 next to the digits takes effect; 110 becomes "^3110" and 200 "^1200".
    std::string text = std::to_string(ping);
    if (ping <= 50) text = "^2" + text;
    if (ping <= 110) text = "^3" + text;
    if (ping > 110) text = "^1" + text;
    return text;
}

// A cell as the surface shows it: the load and the ping coloured by what they say.
std::string shownCell(const Server& row, Column column, bool codes) {
    if (column == Column::Load) return loadText(row);
    if (column == Column::Ping) return pingText(row.ping);
    return columnText(row, column, codes);
}

int viewRows(const ServerList& list) {
    return int(std::min<size_t>(list.shownServs().size(), kMaxViewRows));
}

} // namespace

ServerTable::ServerTable(Deps deps)
    : state_(deps.state), link_(deps.link), canvas_(deps.canvas), scrollBar_(deps.scrollBar),
      trace_(deps.trace), surface_(deps.surface) {}

void ServerTable::reset() {
    state_.list.deselect();
    scrollTop_ = 0;
}

void ServerTable::shown() {
    if (surface_) surface_->pictureChanged();
}

void ServerTable::columnsChanged() {
    if (link_.connected()) drawServs();
}

void ServerTable::drawServs() {
    run(&ServerTable::drawOnce);
}

void ServerTable::surfaceResized() {
    if (shown_.valid) run(&ServerTable::repaintView);
}

void ServerTable::run(void (ServerTable::*draw)()) {
    // A redraw started from inside this one (through a port) runs once more afterwards
    // instead of nesting, so the picture ends with the latest state and nothing recurses.
    if (drawing_) {
        drawAgain_ = true;
        return;
    }
    struct Running {
        ServerTable& t;
        explicit Running(ServerTable& table) : t(table) { t.drawing_ = true; }
        ~Running() { t.drawing_ = t.drawAgain_ = false; }
    } running(*this);
    (this->*draw)();
    if (std::exchange(drawAgain_, false)) drawOnce();
    shown();
}

// The same list in a view of another size: nothing for those who follow the redraws.
void ServerTable::repaintView() {
    updateScrollBar(int(state_.list.shownServs().size()));
    shown_.valid = false;
    paint();
}

void ServerTable::drawOnce() {
    followList();
    paint();
    for (RedrawObserver* observer : observers_)
        observer->redrawn(state_.list);
}

// Between listings the selection goes back to its server; the trace and the scroll bar tell
// what the list now holds.
void ServerTable::followList() {
    ServerList& list = state_.list;
    const bool betweenListings = link_.listGateOpen();
    list.catchUp(betweenListings);
    const int n = int(list.shownServs().size());
    if (betweenListings) trace_.debugLog("Check complete " + std::to_string(n) + " servers");
    updateScrollBar(n);
}

ServerTable::ColumnStarts ServerTable::columnStarts() const {
    ColumnStarts x{};
    // Bounded so that widths from a damaged settings file cannot overflow the sum.
    for (int k = 1; k < kSections; ++k)
        x[k] = x[k - 1] + std::clamp(state_.sectionWidths[k - 1], 0, kMaxSectionWidth);
    return x;
}

void ServerTable::paint() {
    const ServerList& list = state_.list;
    const ColumnStarts x = columnStarts();
    const int rowsInView = viewRows(list);
    const int first = std::min<int>(scrollTop_, std::max(rowsInView - 1, 0));
    const int lineCount = (canvas_.height() + kLineHeight - 1) / kLineHeight;
    const int lines = std::min(rowsInView - first, lineCount); // 0 only for "No servers"
    const int sel = list.selIndex();
    const int selectedLine = sel >= first && sel - first < lines ? sel - first : -1;
    const auto rows = std::span(list.shownServs().rows()).subspan(size_t(first), size_t(lines));
    const bool raw = state_.settings.colors;
    const uint64_t marks = state_.favourites.version();
    if (shown_.same(x, raw, selectedLine, marks, rows)) return;
    shown_.remember(x, raw, selectedLine, marks, rows);

    clear();
    if (lines == 0)
        colouredTextOut(canvas_, kTextInset, kTextInset, false, portText(tr("No servers")));
    for (int line = 0; line < lines; ++line)
        drawRow(rows[size_t(line)], x, line, line == selectedLine);
}

int ServerTable::pageRows() const {
    return std::max(canvas_.height() / kLineHeight, 1);
}

// As laid out the bar has no page and runs to the last row, as the window always had it; on a
// taller surface its page is the rows in view, and its end shows the last of them.
int ServerTable::barPage() const {
    return canvas_.height() == kSurfaceHeight ? 0 : pageRows();
}

int ServerTable::maxTop(int rows) const {
    return std::max(rows - std::max(barPage(), 1), 0);
}

void ServerTable::updateScrollBar(int rows) {
    if (rows > pageRows()) {
        trace_.debugLog("Scroll enabled");
        // Keep the user's position within the new range; a new listing starts with one row,
        // which brings the view back to the top.
        const int max = maxTop(std::min(rows, kMaxViewRows));
        const uint8_t top = uint8_t(std::min<int>(scrollTop_, max));
        scrollTop_ = top;
        scrollBar_.setEnabled(true);
        scrollBar_.setPage(barPage());
        scrollBar_.setMax(max);
        scrollBar_.setPosition(top);
    } else {
        scrollTop_ = 0;
        scrollBar_.setEnabled(false);
        scrollBar_.setPosition(0);
    }
}

void ServerTable::drawRow(const Server& row, const ColumnStarts& x, int line, bool selected) {
    const int y = kLineHeight * line + kTextTop;
    const bool codes = state_.settings.colors;
    canvas_.setFillColour(selected ? kSelectedFill : kWhite);
    for (int k = 0; k < kSections; ++k) {
        // An unmeasured ping leaves the cell as the IP's fill covers it.
        if (Column(k) == Column::Ping && row.ping == -1) continue;
        cellRect(x[k], line);
        colouredTextOut(canvas_, x[k] + kTextInset, y, selected, shownCell(row, Column(k), codes));
    }
    if (state_.favourites.contains(row.ip)) drawMark(line);
}

// A small diamond, 3 pixels wide and 5 high, beside the middle of the hostname's letters.
// The surface begins one pixel left of the window, so column 0 is not seen.
void ServerTable::drawMark(int line) {
    const int top = kLineHeight * line + 7;
    canvas_.setFillColour(kFavouriteMark);
    canvas_.fillRect(2, top, 3, top + 5);
    canvas_.fillRect(1, top + 1, 4, top + 4);
}

void ServerTable::clearServs() {
    shown_.valid = false;
    clear();
    shown();
}

void ServerTable::clear() {
    canvas_.setFillColour(kWhite);
    canvas_.fillRect(0, 0, canvas_.width(), canvas_.height());
}

// The row's last pixel line stays white: the line between two rows.
void ServerTable::cellRect(int x, int line) {
    canvas_.fillRect(x, kLineHeight * line, canvas_.width(), kLineHeight * line + kLineHeight - 1);
}

void ServerTable::drawNotice(const std::string& text) {
    shown_.valid = false;
    colouredTextOut(canvas_, kTextInset, kTextInset, false, text);
    shown();
}

void ServerTable::listMouseDown(int y) {
    if (y < 0) return;
    const int row = scrollTop_ + y / kLineHeight;
    // Below the last drawn row: the selection stays.
    if (row >= viewRows(state_.list)) return;
    state_.list.select(row);
    drawServs();
}

void ServerTable::scrollChange() {
    const uint8_t top = clampedTop(scrollBar_.position());
    // The running redraw setting the bar to its own position: nothing new to draw.
    if (drawing_ && top == scrollTop_) return;
    scrollTop_ = top;
    drawServs();
}

void ServerTable::moveSelection(int rows) {
    const ServerList& list = state_.list;
    const int count = viewRows(list);
    if (count == 0) return;
    const int sel = list.selIndex();
    const int from = sel >= 0 && sel < count ? sel : (rows > 0 ? -1 : count);
    selectRow(int(std::clamp<int64_t>(int64_t(from) + rows, 0, count - 1)));
}

void ServerTable::selectRow(int row) {
    ServerList& list = state_.list;
    if (row < 0 || row >= viewRows(list)) return;
    list.select(row);
    const int page = pageRows();
    if (row < scrollTop_) scrollTop_ = uint8_t(row);
    if (row >= scrollTop_ + page) scrollTop_ = uint8_t(row - page + 1);
    scrollTop_ = clampedTop(scrollTop_);
    drawServs();
}

std::span<const Server> ServerTable::rows() const {
    const ServerList& list = state_.list;
    return std::span(list.shownServs().data(), size_t(viewRows(list)));
}

void ServerTable::scrollBy(int rows) {
    const int count = viewRows(state_.list);
    if (count <= pageRows()) return;
    const uint8_t top =
        clampedTop(int(std::clamp<int64_t>(int64_t(scrollTop_) + rows, 0, count - 1)));
    if (top == scrollTop_) return;
    scrollTop_ = top;
    drawServs();
}

int ServerTable::selectedRowTop() const {
    const int sel = state_.list.selIndex();
    const int line = sel - scrollTop_;
    if (sel < 0 || line < 0 || line * kLineHeight >= canvas_.height()) return -1;
    return line * kLineHeight;
}

std::optional<std::string> ServerTable::cutText(int x, int y) {
    const ServerList& list = state_.list;
    if (y < 0 || x < 0) return std::nullopt;
    const int row = scrollTop_ + y / kLineHeight;
    if (row >= viewRows(list)) return std::nullopt;
    const ColumnStarts starts = columnStarts();
    const Server& serv = list.shownServs()[size_t(row)];
    // The columns whose texts can be long: the hostname, the map and the type.
    for (int k = 0; k <= int(Column::Type); ++k) {
        const int right = starts[k + 1];
        if (x < starts[k] || x >= right) continue;
        const std::string shown = stripColourCodes(columnText(serv, Column(k), true));
        if (kTextInset + colouredTextWidth(canvas_, shown) <= right - starts[k])
            return std::nullopt;
        return shown;
    }
    return std::nullopt;
}

uint8_t ServerTable::clampedTop(int position) const {
    const int rows = viewRows(state_.list);
    if (rows <= pageRows()) return 0;
    return uint8_t(std::clamp(position, 0, maxTop(rows)));
}

bool ServerTable::ShownPicture::same(const ColumnStarts& starts, bool rawNames, int selected,
                                     uint64_t marks, std::span<const Server> rows) const {
    return valid && x == starts && raw == rawNames && selectedLine == selected &&
           favourites == marks &&
           std::equal(rows.begin(), rows.end(), lines.begin(), lines.end(), sameCells);
}

void ServerTable::ShownPicture::remember(const ColumnStarts& starts, bool rawNames, int selected,
                                         uint64_t marks, std::span<const Server> rows) {
    valid = true;
    favourites = marks;
    x = starts;
    raw = rawNames;
    selectedLine = selected;
    lines.assign(rows.begin(), rows.end());
}

} // namespace vandrel
