// Time of a whole listing with all its pings in the program's own path: the main window with
// its controller (sockets, framer, redraws into the recorded picture, frames painted by Qt),
// from the list request to the last ping drawn, against the bare network work of the same
// listing (the session alone, sending the same traces when the monitor answers) in the same
// run: at 256, 2,000 and 10,000 servers, without and with the debug monitor answering. Offscreen
// unless QT_QPA_PLATFORM says otherwise (xcb on Xvfb shows what a user's display costs), at the
// device pixel ratio the environment gives Qt (QT_SCALE_FACTOR=2 for a desktop at 200 %). Needs
// bin/vandrel-master and bin/vandrel-monitor.
#include "app/MainWindow.h"
#include "app/ScaleRounding.h"
#include "app/SetupDialog.h"
#include "app/Vandrel.h"
#include "bench/ListingLab.h"
#include "platform/qt/Fonts.h"
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

using namespace vandrel;
using bench::pinged;

namespace {

// Runs Qt's events (and drains the lab's output) until done() holds or ms have passed.
bool runUntil(PollLoop& lab, PollLoop* monitor, const std::function<bool()>& done, int ms) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        lab.runOnce(0);
        if (monitor) monitor->runOnce(0);
    }
    return true;
}

// With `logs`, "Save logs" is ticked in Setup: every record adds a log line and the web status
// script is written as the listing goes, both in a scratch folder.
std::vector<double> windowListings(bench::LabMaster& lab, bench::LabMonitor* monitor, bool logs,
                                   int rounds) {
    const std::filesystem::path config =
        std::filesystem::temp_directory_path() / ("vandrel-bench-" + std::to_string(getpid()));
    VandrelOptions options;
    options.masterHost = "127.0.0.1";
    options.masterPort = lab.port;
    options.probePort = lab.probePort;
    options.localPorts = LocalPorts::from(test::freeBasePort());
    options.monitorPort = monitor ? monitor->port : test::freeUdpPort();
    options.settingsFile = config / "settings.reg";
    PollLoop* monitorLoop = monitor ? &monitor->loop : nullptr;

    // The monitor's answer brings up "Debug is active": a user presses OK.
    QTimer pressOk;
    QObject::connect(&pressOk, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->accept();
    });
    pressOk.start(20);

    std::vector<double> ms;
    Vandrel program(options);
    MainWindow& window = program.window();
    Vandrel::ForTests inside = program.forTests();
    window.show();
    State& s = inside.state();
    const size_t n = lab.servers;
    const bool first =
        runUntil(lab.loop, monitorLoop, bench::ListingDone(s, inside.link(), n), 30000);
    if (!first)
        std::fprintf(stderr, "%zu servers: the first listing did not complete (%zu of %zu)\n", n,
                     pinged(s), s.list.servs().size());
    if (logs) {
        std::filesystem::create_directories(config);
        s.settings.logsDir = (config / "").string();
        inside.setup().logsBox->click();
    }
    for (int round = 0; first && round < rounds; ++round) {
        // Skips the one-second gate between requests.
        const_cast<LinkState&>(inside.link()).openRequestGate();
        QElapsedTimer t;
        t.start();
        inside.session().connection().checkServers();
        if (runUntil(lab.loop, monitorLoop, bench::ListingDone(s, inside.link(), n), 30000)) {
            QCoreApplication::processEvents(); // the last frame
            ms.push_back(double(t.nsecsElapsed()) / 1e6);
        }
        runUntil(
            lab.loop, monitorLoop, [] { return false; }, bench::pauseBetweenRounds(n));
    }
    window.close();
    std::filesystem::remove_all(config);
    return ms;
}

// One lab of `servers`: the bare work, then the window with "Save logs" off and on.
void run(size_t servers, bool withMonitor, int rounds) {
    bench::LabMaster lab(servers);
    if (!lab.ok()) return;
    std::optional<bench::LabMonitor> monitor;
    if (withMonitor) monitor.emplace();
    bench::LabMonitor* traced = monitor ? &*monitor : nullptr;
    const char* monitorText = withMonitor ? "on" : "off";
    bench::progress("%zu servers, monitor %s: the bare network work, %d rounds", servers,
                    monitorText, rounds);
    // With the monitor answering, the bare work sends the same traces.
    const double bare = bench::median(bench::bareListings(lab, rounds, traced));
    double logsOff = 0;
    for (bool logs : {false, true}) {
        const char* logsText = logs ? "on" : "off";
        bench::progress("%zu servers, monitor %s: the window, logs %s, %d rounds", servers,
                        monitorText, logsText, rounds);
        const std::vector<double> drawn = windowListings(lab, traced, logs, rounds);
        if (drawn.empty() || bare == 0) {
            std::printf("%5zu servers, monitor %s, logs %s: no complete round\n", servers,
                        monitorText, logsText);
            return;
        }
        const double window = bench::median(drawn);
        std::printf("%5zu servers, monitor %-3s logs %-3s window %7.1f ms  bare network %6.1f ms"
                    "  ratio %4.1f",
                    servers, monitorText, logsText, window, bare, window / bare);
        if (logs)
            std::printf("  logs on/off %4.2f", window / logsOff);
        else
            logsOff = window;
        std::printf("  (medians of %zu rounds)\n", drawn.size());
    }
}

} // namespace

int main(int argc, char** argv) {
    if (!std::filesystem::exists(bench::labTool("vandrel-master")) ||
        !std::filesystem::exists(bench::labTool("vandrel-monitor"))) {
        std::fprintf(stderr, "%s: build vandrel-master and vandrel-monitor first\n", argv[0]);
        return 1;
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // each figure as it is made, into a pipe too
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    chooseScaleRounding();
    QApplication app(argc, argv);
    QApplication::setApplicationName("Vandrel");
    loadWineFonts();
    std::printf("platform %s, device pixel ratio %g\n", qPrintable(QGuiApplication::platformName()),
                QGuiApplication::primaryScreen()->devicePixelRatio());
    // WindowListingBench [SERVERS]: that size alone.
    const size_t only = argc > 1 ? size_t(std::atol(argv[1])) : 0;
    for (bool monitor : {false, true})
        for (auto [servers, rounds] :
             {std::pair<size_t, int>{256, 10}, {2000, 5}, {5000, 3}, {10000, 3}})
            if (!only || only == servers) run(servers, monitor, rounds);
}
