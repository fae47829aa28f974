// Cost of the server table's redraw into the recorded picture: one redraw at a given number of
// rows, a whole listing (one redraw per server line, then one per ping reply), and the
// rasterising of the recorded picture onto the window's image, once per frame, at the screen's
// device pixel ratio (QT_SCALE_FACTOR=2 for the figures at scale 2).
#include "app/RecordedPicture.h"
#include "app/RedrawFollowers.h"
#include "app/ServerTable.h"
#include "bench/GuiBenchmarkMain.h"
#include "bench/QuietScrollBar.h"
#include "core/Sorting.h"
#include "platform/qt/Fonts.h"
#include "platform/qt/ImageCanvas.h"
#include "platform/qt/RatioImage.h"
#include <QGuiApplication>
#include <QScreen>
#include <benchmark/benchmark.h>

using namespace vandrel;

namespace {

struct QuietWeb : WebScriptPort {
    void begin(int, int) override {}
    void row(const std::string&, const std::string&) override {}
    void end() override {}
    void noServers() override {}
    bool writing() override { return false; } // "Save logs" unticked
};
struct QuietNotification : NotificationPort {
    bool showMessageTicked() override { return false; }
    void playSound() override {}
    void balloon(const std::string&, const std::string&, int) override {}
};
struct QuietStatus : StatusPort {
    void setCaption(const std::string& t) override { benchmark::DoNotOptimize(t.data()); }
    void setStatusText(int, const std::string&) override {}
    void setIpMemoText(const std::string&) override {}
    void setIpMemoVisible(bool) override {}
    bool ipMemoHidden() override { return false; }
};
struct QuietTrace : Trace {
    void debugLog(const std::string&) override {}
};

// The widths of the real list font, measured once for every run.
RecordedPicture::Measure listWidths() {
    static const RecordedPicture::Widths widths = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        ImageCanvas font(image, listFont());
        const RecordedPicture::Measure measure = RecordedPicture::alone(font);
        RecordedPicture::Widths w;
        for (int b = 0; b < 256; ++b)
            w[size_t(b)] = measure(uint8_t(b));
        return w;
    }();
    return [](uint8_t b) { return widths[b]; };
}

Server server(int i) {
    Server s;
    s.ip = "10." + std::to_string(i / 65536 % 256) + "." + std::to_string(i / 256 % 256) + "." +
           std::to_string(i % 256);
    s.map = "dm" + std::to_string(i % 7);
    s.type = i % 3 ? "DM" : "CTF";
    s.load = std::string(1, char('0' + i % 9)) + "/8";
    s.hostname = "^1Need ^3For ^7Kill server #" + std::to_string(i);
    s.ping = i % 250;
    return s;
}

struct Bench {
    State state;
    RecordedPicture picture{490, 178, listWidths()};
    bench::QuietScrollBar bar;
    QuietWeb web;
    QuietNotification notification;
    QuietStatus status;
    QuietTrace trace;
    LinkState link;
    ServerTable table{{state, link, picture, bar, trace}};
    WebScriptFeed webFeed{web};
    NewServerNotice notice{notification};
    Caption caption{status, link};

    Bench() {
        link.versionReceived(0, "127.0.0.1");
        link.listRequested(0); // connected, a listing under way
        state.settings.colors = true;
        table.observe(webFeed);
        table.observe(notice);
        table.observe(caption);
    }
};

// One redraw after a ping reply: `visible` whether its row is on the surface (the first row)
// or out of view (the last row), which leaves the surface as it was.
void drawAfterPing(benchmark::State& st, bool visible) {
    Bench b;
    for (int i = 0; i < st.range(0); ++i)
        b.state.list.append(server(i));
    b.link.listEnded();
    b.table.drawServs();
    b.table.listMouseDown(kLineHeight + 1); // the second row, whose address is followed
    const size_t changing = visible ? 0 : b.state.list.servs().size() - 1;
    int32_t ping = 20;
    for (auto _ : st) {
        ping = ping == 20 ? 200 : 20;
        b.state.list.setPing(changing, ping); // as a ping reply changes it
        b.table.drawServs();
    }
    st.counters["commands"] = double(b.picture.commandCount());
}
void BM_DrawServs(benchmark::State& st) {
    drawAfterPing(st, true);
}
void BM_DrawServsOutOfView(benchmark::State& st) {
    drawAfterPing(st, false);
}
BENCHMARK(BM_DrawServs)->Arg(10)->Arg(256)->Arg(2000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawServsOutOfView)
    ->Arg(10)
    ->Arg(256)
    ->Arg(2000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond);

// One redraw after a server line, as a listing of that many rows arrives.
void BM_DrawServsAfterRecord(benchmark::State& st) {
    Bench b;
    for (int i = 0; i < st.range(0); ++i)
        b.state.list.append(server(i));
    b.table.drawServs();
    int i = int(st.range(0));
    for (auto _ : st) {
        b.state.list.append(server(i++));
        b.table.drawServs();
    }
}
BENCHMARK(BM_DrawServsAfterRecord)
    ->Arg(10)
    ->Arg(256)
    ->Arg(2000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond);

// n server lines, each followed by a redraw, then the end of the list and n ping replies.
void BM_Listing(benchmark::State& st) {
    const int n = int(st.range(0));
    for (auto _ : st) {
        Bench b;
        for (int i = 0; i < n; ++i) {
            Server s = server(i);
            s.ping = -1;
            b.state.list.append(s);
            b.table.drawServs();
        }
        b.link.listEnded();
        b.table.drawServs();
        for (int i = 0; i < n; ++i) {
            b.state.list.setPing(size_t(i), i % 250);
            b.table.drawServs();
        }
    }
}
BENCHMARK(BM_Listing)->Arg(256)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);

// A header click on the hostname column of n rows: the selection sort and the redraw.
void BM_SortByHostname(benchmark::State& st) {
    Bench b;
    for (int i = 0; i < st.range(0); ++i)
        b.state.list.append(server((i * 7919) % int(st.range(0))));
    for (auto _ : st) {
        sortSectionClick(b.state.sortState, 0, b.state.list);
        b.table.drawServs();
    }
}
BENCHMARK(BM_SortByHostname)->Arg(256)->Arg(2000)->Unit(benchmark::kMillisecond);

// The widget's paint after a change: the whole picture replayed onto its retained image.
void BM_Rasterise(benchmark::State& st) {
    Bench b;
    for (int i = 0; i < 256; ++i)
        b.state.list.append(server(i));
    b.table.drawServs();
    b.table.listMouseDown(kLineHeight + 1);
    const qreal ratio = QGuiApplication::primaryScreen()->devicePixelRatio();
    QImage image = ratioImage({490, 178}, ratio, QImage::Format_RGB32);
    const QFont font = fontAtRatio(listFont(), ratio);
    for (auto _ : st) {
        ImageCanvas canvas(image, font);
        b.picture.replay(canvas);
    }
    st.counters["commands"] = double(b.picture.commandCount());
}
BENCHMARK(BM_Rasterise)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return runGuiBenchmarks(argc, argv);
}
