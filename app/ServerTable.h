#pragma once
#include "app/TablePorts.h"
#include "app/WindowPorts.h"
#include "core/State.h"
#include "net/LinkState.h"
#include "platform/ports/Canvas.h"
#include "platform/ports/Trace.h"
#include <QCoreApplication>
#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vandrel {

constexpr int kLineHeight = 20;
constexpr Colour kSelectedFill = 0xA89587;
constexpr Colour kFavouriteMark = 0x0090E0; // RGB(0xE0, 0x90, 0x00)
// The row counter and ScrollTop are 8 bits wide: rows past this are counted but not drawn.
constexpr int kMaxViewRows = 256;
// The list surface as the window lays it out; the window can make it taller.
constexpr int kSurfaceWidth = 490, kSurfaceHeight = 178;

// The server table: the redraw of the list surface, selection and scrolling. What follows a
// redraw (the web script, the notice, the caption) observes it.
class ServerTable : public ListPort {
    Q_DECLARE_TR_FUNCTIONS(vandrel::ServerTable)

  public:
    struct Deps {
        State& state;
        const LinkState& link;
        Canvas& canvas; // the list surface listView
        ScrollBarPort& scrollBar;
        Trace& trace;
        SurfacePort* surface = nullptr;
    };
    explicit ServerTable(Deps deps);
    void observe(RedrawObserver& observer) { observers_.push_back(&observer); }

    void drawServs() override;
    void clearServs() override;
    void drawNotice(const std::string& text) override;

    // Fills the cell from x to the right edge on a display line, in the current fill colour.
    void cellRect(int x, int line);
    void listMouseDown(int y);
    void scrollChange();
    // The keyboard: the selection moves by `rows` (negative: up; past an end: to that end) and
    // comes into view, as a click on its row selects it.
    void moveSelection(int rows);
    // The row selected as a click selects it, and brought into view.
    void selectRow(int row);
    // The rows the view can show (at most kMaxViewRows of the shown ones).
    std::span<const Server> rows() const;
    // The wheel: the view moves `rows` down (negative: up), within the scroll bar's bounds.
    void scrollBy(int rows);
    // The whole text (colour codes stripped) of the hostname, map or type that its column
    // cuts at this point of the surface; nothing where no text is cut.
    std::optional<std::string> cutText(int x, int y);
    // The top of the selected row on the surface, -1 when it is not in view.
    int selectedRowTop() const;
    // Full rows the surface shows (8 as laid out): a page for Page Up and Page Down; more rows
    // than these enable the scroll bar.
    int pageRows() const;
    // The surface has a new height: the scroll bar and the rows follow it. A notice or a
    // cleared surface stays as it is, the new part white.
    void surfaceResized();
    // A header click sorted the list, or a column was resized: redrawn while connected.
    void columnsChanged();
    // Start-up: the top of the list in view, nothing selected.
    void reset();
    uint8_t scrollTop() const { return scrollTop_; }

  private:
    using ColumnStarts = std::array<int, kSections>;

    // What the surface shows after the last redraw. Most redraws of a listing change only rows
    // out of view; a redraw that would paint the same picture leaves the surface alone. All
    // drawing on the surface goes through this table, so a clear or a notice is always seen.
    struct ShownPicture {
        bool valid = false;
        ColumnStarts x{};
        bool raw = false; // hostnames drawn with their codes
        int selectedLine = -1;
        uint64_t favourites = 0;   // their version
        std::vector<Server> lines; // none: "No servers"

        bool same(const ColumnStarts& starts, bool rawNames, int selected, uint64_t marks,
                  std::span<const Server> rows) const;
        void remember(const ColumnStarts& starts, bool rawNames, int selected, uint64_t marks,
                      std::span<const Server> rows);
    };

    void run(void (ServerTable::*draw)());
    void drawOnce();
    void followList();
    void updateScrollBar(int rows);
    void paint();
    void clear();
    void drawRow(const Server& row, const ColumnStarts& x, int line, bool selected);
    // A favourite's mark, in the margin left of its hostname.
    void drawMark(int line);
    uint8_t clampedTop(int position) const;
    int barPage() const;
    int maxTop(int rows) const;
    void repaintView();
    ColumnStarts columnStarts() const;
    void shown();

    State& state_;
    const LinkState& link_;
    Canvas& canvas_;
    ScrollBarPort& scrollBar_;
    Trace& trace_;
    SurfacePort* surface_;
    std::vector<RedrawObserver*> observers_;
    ShownPicture shown_;
    uint8_t scrollTop_ = 0; // the first row in view
    bool drawing_ = false;
    bool drawAgain_ = false;
};

} // namespace vandrel
