// window-grab OUT.png: the main window showing a small listing, grabbed from the display at the
// pixel ratio the environment gives Qt, as the screen shows it.
#include "app/MainWindow.h"
#include "app/ScaleRounding.h"
#include "app/StatusBar.h"
#include "app/Vandrel.h"
#include "platform/qt/Fonts.h"
#include "tests/support/FreePorts.h"
#include "tests/support/ListRows.h"
#include "tests/support/WindowControls.h"
#include <QApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

using namespace vandrel;

namespace {

Server serv(const char* ip, const char* host, const char* map, const char* load, int32_t ping) {
    Server s;
    s.ip = ip;
    s.hostname = host;
    s.map = map;
    s.type = "DM";
    s.load = load;
    s.ping = ping;
    return s;
}

} // namespace

int main(int argc, char** argv) {
    chooseScaleRounding();
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: window-grab OUT.png\n");
        return 2;
    }
    loadWineFonts();
    QTemporaryDir dir;
    VandrelOptions options;
    options.masterHost = "127.0.0.1";
    options.masterPort = test::closedTcpPort();
    options.localPorts = LocalPorts::from(test::freeBasePort());
    options.monitorPort = test::freeUdpPort();
    options.settingsFile = (dir.path() + "/settings.reg").toStdString();

    Vandrel program(options);
    MainWindow& w = program.window();
    Vandrel::ForTests inside = program.forTests();
    w.move(0, 0); // the whole window on the screen at every ratio
    w.show();
    State& s = inside.state();
    // The refused master draws its error first; the listing goes over it.
    if (!QTest::qWaitForWindowExposed(&w) ||
        !QTest::qWaitFor([&] { return inside.link().reconnecting(); })) {
        std::fprintf(stderr, "window-grab: no window or no answer from the master\n");
        return 1;
    }
    test::arrange(inside.link()).versionReceived(0, "127.0.0.1"); // connected, gates open
    test::setRecords(s.list, {serv("10.0.0.1", "Red Arena", "dm2", "3/8", 10),
                              serv("10.0.0.2", "BluevsRed", "ctf1", "6/8", 18),
                              serv("10.0.0.3", "Empty Hall", "tourney4", "0/2", 70)});
    inside.table().drawServs();
    test::control<StatusBar>(w, "sbStatus")->setText(0, "IP address:");
    QTest::qWait(300); // the list's next frame, and the window's repaint

    const QPixmap shot = w.screen()->grabWindow(w.winId());
    if (!shot.save(QString::fromLocal8Bit(argv[1]))) return 1;
    w.close();
    return 0;
}
