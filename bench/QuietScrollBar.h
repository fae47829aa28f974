#pragma once
// A scroll bar that only keeps its position, for benchmarks of the table's redraw.
#include "app/TablePorts.h"

namespace vandrel::bench {

struct QuietScrollBar : ScrollBarPort {
    void setEnabled(bool) override {}
    void setMax(int) override {}
    void setPage(int) override {}
    void setPosition(int p) override { pos = p; }
    int position() const override { return pos; }
    int pos = 0;
};

} // namespace vandrel::bench
