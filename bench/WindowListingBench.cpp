// Time of a whole listing with all its pings through the lab in the program's own path: the
// main window offscreen with its controller (sockets, framer, redraws into the recorded
// picture, frames painted by Qt), from the list request to the last ping drawn. Compare with
// LabListingBench, the bare network work of the same listing. Needs bin/vandrel-master.
#include "app/MainWindow.h"
#include "app/Vandrel.h"
#include "platform/qt/Fonts.h"
#include "tests/support/FreePorts.h"
#include "tests/support/LabProcess.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

using namespace vandrel;

namespace {

size_t pinged(const State& s) {
    return size_t(std::count_if(s.list.Servs.begin(), s.list.Servs.end(),
                                [](const TServ& r) { return r.ping != -1; }));
}

// Runs Qt's events (and drains the lab's output) until done() holds or ms have passed.
bool runUntil(PollLoop& lab, const std::function<bool()>& done, int ms) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        lab.runOnce(0);
    }
    return true;
}

void run(const std::string& masterBin, size_t servers, int rounds) {
    PollLoop loop;
    test::LabProcess master(
        loop, masterBin,
        {"--count", std::to_string(servers), "--listen", "127.0.0.1:0", "--probe-port", "0"});
    const uint16_t port = master.port("listening 127.0.0.1:");
    const uint16_t probePort = master.port("probe-port ");
    if (port == 0 || probePort == 0) {
        std::fprintf(stderr, "master did not start: %s\n", master.errors().c_str());
        return;
    }
    const std::filesystem::path config =
        std::filesystem::temp_directory_path() / ("vandrel-bench-" + std::to_string(getpid()));
    VandrelOptions options;
    options.masterHost = "127.0.0.1";
    options.masterPort = port;
    options.probePort = probePort;
    options.localPorts = LocalPorts::from(test::freeBasePort());
    options.monitorPort = test::freeUdpPort();
    options.settingsFile = config / "settings.reg";

    MainWindow window(options);
    window.show();
    State& s = window.vandrel().state();
    // The first listing comes with the connection.
    const bool first = runUntil(
        loop, [&] { return s.RefreshHalf2 && pinged(s) == servers; }, 20000);
    if (!first) {
        std::fprintf(stderr, "%zu servers: the first listing did not complete (%zu of %zu)\n",
                     servers, pinged(s), s.list.Servs.size());
        return;
    }

    std::vector<double> ms;
    for (int round = 0; round < rounds; ++round) {
        s.RefreshHalf1 = true; // skip the one-second gate between requests
        QElapsedTimer t;
        t.start();
        window.vandrel().connection().CheckServers();
        if (runUntil(
                loop, [&] { return s.RefreshHalf2 && pinged(s) == servers; }, 20000)) {
            QCoreApplication::processEvents(); // the last frame
            ms.push_back(double(t.nsecsElapsed()) / 1e6);
        }
        runUntil(
            loop, [] { return false; }, 20); // late answers go before the next round
    }
    window.close();
    std::filesystem::remove_all(config);
    std::sort(ms.begin(), ms.end());
    if (ms.empty()) {
        std::printf("%5zu servers: no complete round\n", servers);
        return;
    }
    std::printf("%5zu servers: listing + all pings, drawn  min %.1f ms  median %.1f ms  max %.1f ms"
                "  (%zu of %d rounds complete)\n",
                servers, ms.front(), ms[ms.size() / 2], ms.back(), ms.size(), rounds);
}

} // namespace

int main(int argc, char** argv) {
    auto dir = std::filesystem::canonical("/proc/self/exe").parent_path();
    const std::string masterBin = (dir / "vandrel-master").string();
    if (!std::filesystem::exists(masterBin)) {
        std::fprintf(stderr, "%s: build vandrel-master first\n", argv[0]);
        return 1;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName("Vandrel");
    loadWineFonts();
    run(masterBin, 256, 10);
    run(masterBin, 2000, 5);
}
