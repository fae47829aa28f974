#pragma once
#include "app/TablePorts.h"
#include "core/State.h"
#include "net/Ports.h"
#include "platform/ports/Canvas.h"
#include <array>
#include <span>
#include <string>
#include <vector>

namespace vandrel {

constexpr int kLineHeight = 20;
constexpr Colour kSelectedFill = 0xA89587;
// The row counter and ScrollTop are 8 bits wide: rows past this are counted but not drawn.
constexpr int kMaxViewRows = 256;
// More rows than fit on the surface: the scroll bar is enabled.
constexpr int kScrollRows = 8;

// The server table: the redraw of the list surface, selection, scrolling and the caption.
class ServerTable : public ListPort {
  public:
    struct Deps {
        State& state;
        Canvas& canvas; // the list surface imServs
        ScrollBarPort& scrollBar;
        WebScriptPort& web;
        NotificationPort& notification;
        StatusPort& status;
        Trace& trace;
    };
    explicit ServerTable(Deps deps);

    void DrawServs() override;
    void ServsClear() override;
    void drawNotice(const std::string& text) override;

    // Fills the cell from x to the right edge on a display line, in the current fill colour.
    void CellRect(int x, int line);
    void imServsMouseDown(int y);
    void sbScrollChange();
    void UpdateTitle();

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
        std::vector<TServ> lines; // none: "No servers"

        bool same(const ColumnStarts& starts, bool rawNames, int selected,
                  std::span<const TServ> rows) const;
        void remember(const ColumnStarts& starts, bool rawNames, int selected,
                      std::span<const TServ> rows);
    };

    void drawOnce();
    void updateScrollBar(int rows);
    void paint();
    void clear();
    void drawRow(const TServ& row, const ColumnStarts& x, int line, bool selected);
    uint8_t clampedTop(int position) const;

    State& state_;
    Canvas& canvas_;
    ScrollBarPort& scrollBar_;
    WebScriptPort& web_;
    NotificationPort& notification_;
    StatusPort& status_;
    Trace& trace_;
    ShownPicture shown_;
    bool drawing_ = false;
    bool drawAgain_ = false;
};

} // namespace vandrel
