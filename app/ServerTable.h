#pragma once
#include "app/TablePorts.h"
#include "core/State.h"
#include "net/Ports.h"
#include "platform/ports/Canvas.h"
#include <array>
#include <functional>
#include <string>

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
        // The toolbar's Refresh-button redraw, which the connection control reaches through
        // this port.
        std::function<void()> refreshButtonRedraw;
    };
    explicit ServerTable(Deps deps);

    void DrawServs() override;
    void ServsClear() override;
    void drawNotice(const std::string& text) override;
    void RefreshButtonRedraw() override;

    // Fills the cell from x to the right edge on a display line, in the current fill colour.
    void CellRect(int x, int line);
    void imServsMouseDown(int y);
    void sbScrollChange();
    void UpdateTitle();

  private:
    void drawOnce();
    void updateScrollBar(int rows);
    void drawRow(const TServ& row, const std::array<int, kSections>& x, int line, bool selected);
    uint8_t clampedTop(int position) const;

    State& state_;
    Canvas& canvas_;
    ScrollBarPort& scrollBar_;
    WebScriptPort& web_;
    NotificationPort& notification_;
    StatusPort& status_;
    Trace& trace_;
    std::function<void()> refreshButtonRedraw_;
    bool drawing_ = false;
    bool drawAgain_ = false;
};

} // namespace vandrel
