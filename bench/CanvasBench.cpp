// Cost of drawing the server table's texts on the real canvas, one character at a time.
#include "app/ColouredText.h"
#include "bench/GuiBenchmarkMain.h"
#include "platform/qt/Fonts.h"
#include "platform/qt/ImageCanvas.h"
#include <QGuiApplication>
#include <benchmark/benchmark.h>

using namespace vandrel;

namespace {

// Rows as the list draws them: a cell fill and a colour-coded text for each of six columns.
void BM_TableRows(benchmark::State& st) {
    QImage image(490, 178, QImage::Format_RGB32);
    const QFont font = listFont();
    const int rows = int(st.range(0));
    const int xs[] = {0, 166, 254, 296, 341, 447};
    const char* cells[] = {"^1Red ^7Fox ^2Arena", "dm2",   "CTF", "^13/8",
                           "192.168.100.200",     "^2^345"};
    ImageCanvas c(image, font); // one canvas for the surface, ended after each redraw
    for (auto _ : st) {
        c.setFillColour(kWhite);
        c.fillRect(0, 0, 491, 179);
        for (int r = 0; r < rows; ++r)
            for (int k = 0; k < 6; ++k) {
                c.setFillColour(r == 0 ? 0xA89587 : kWhite);
                c.fillRect(xs[k], 20 * r, 491, 20 * r + 19);
                colouredTextOut(c, xs[k] + 5, 20 * r + 3, r == 0, cells[k]);
            }
        c.end();
    }
    st.SetItemsProcessed(int64_t(st.iterations()) * rows);
}

} // namespace

BENCHMARK(BM_TableRows)->Arg(9)->Arg(256);

int main(int argc, char** argv) {
    return runGuiBenchmarks(argc, argv);
}
