/*
 * Takes the window through start-up, a second start-up in the same run, and the close. The
 * settings file links the two ends: a test writes it before open(), since start-up loads it, and
 * reads it again after close(). A modal box blocks the call that raised it, so tests that expect
 * one first start a timer, which reads and accepts the box from within the box's own event loop.
 * The last tests hold a real UDP socket on the loopback address and talk to the program's debug
 * socket.
 */
#include "WindowFixture.h"
#include "app/HeaderBar.h"
#include "app/ListSurface.h"
#include "app/PictureBox.h"
#include "app/StatusBar.h"
#include "platform/posix/MonotonicClock.h"
#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <string_view>

using namespace vandrel;
using namespace vandrel::test;

namespace {

// Most values differ from those of a first start, so a load that did nothing would show.
// "Sections" holds two bytes per width, the low one first: c8,00 is 200. It has five widths; the
// sixth column keeps its 43.
const char* kStored = "REGEDIT4\r\n\r\n"
                      "[HKEY_CURRENT_USER\\Software\\Vandrel]\r\n"
                      "\"NFK Path\"=\"/games/nfk/nfk.exe\"\r\n"
                      "\"NFK Logs\"=\"/tmp/logs/\"\r\n"
                      "\"Command Line\"=\"+nosound\"\r\n"
                      "\"Refresh Rate\"=dword:0000001e\r\n"
                      "\"Filter params\"=dword:00000003\r\n"
                      "\"Allow invite\"=dword:00000001\r\n"
                      "\"Colors\"=dword:00000001\r\n"
                      "\"Message\"=dword:00000001\r\n"
                      "\"Logs\"=dword:00000000\r\n"
                      "\"Sections\"=hex:c8,00,50,00,30,00,2d,00,64,00\r\n";

} // namespace

TEST_F(WindowFixture, FirstStartOnACleanConfigWritesTheDefaultsAtClose) {
    MainWindow& w = open();
    EXPECT_EQ(state().settings.refreshRate, 0);
    EXPECT_FALSE(control<QCheckBox>(w, "cbShowMessage")->isChecked());
    EXPECT_EQ(control<HeaderBar>(w, "hcTopServs")->widths(),
              (std::array<int, 6>{166, 88, 42, 45, 106, 43}));
    // False until a save at close has worked, so the same call after close() tells the outcome.
    EXPECT_FALSE(v().lifecycle().closeSaved());
    close();
    EXPECT_TRUE(v().lifecycle().closeSaved());
    const std::string file = readSettings();
    // The default widths from the header above, low byte first: a6,00 is 166 and 58,00 is 88.
    EXPECT_NE(file.find("\"Sections\"=hex:a6,00,58,00,2a,00,2d,00,6a,00"), std::string::npos)
        << file;
    // Each name is written even though nothing was set in this run.
    for (const char* name : {"NFK Path", "NFK Logs", "Command Line", "Refresh Rate",
                             "Filter params", "Allow invite", "Colors", "Message", "Logs"})
        EXPECT_NE(file.find(std::string("\"") + name + "\"="), std::string::npos) << name;
}

TEST_F(WindowFixture, SettingsRoundTripThroughStartUpAndClose) {
    writeSettings(kStored);
    // The clock is a 32-bit count that may wrap, so times are compared as unsigned distances from
    // this moment. A due time before it would give a huge distance and fail the check, just as one
    // still to come would.
    const uint32_t before = MonotonicClock().now();
    MainWindow& w = open();
    // The first automatic refresh is due at once: start-up computes it before the load.
    EXPECT_LE(inside().link().autoRefreshAt() - before, MonotonicClock().now() - before);
    const Settings& s = state().settings;
    EXPECT_EQ(s.nfkPath, "/games/nfk/nfk.exe");
    EXPECT_EQ(s.cmdLine, "+nosound");
    EXPECT_EQ(s.refreshRate, 30);
    EXPECT_EQ(state().list.filterMask(), 3);
    EXPECT_TRUE(control<QCheckBox>(w, "cbShowMessage")->isChecked());
    EXPECT_EQ(s.messageOn, 1);
    EXPECT_EQ(control<HeaderBar>(w, "hcTopServs")->widths(),
              (std::array<int, 6>{200, 80, 48, 45, 100, 43}));
    // The widths live twice, in the header and in the state, and must agree after the load.
    EXPECT_EQ(state().sectionWidths, control<HeaderBar>(w, "hcTopServs")->widths());

    control<QCheckBox>(w, "cbShowMessage")->click(); // unticks: messageOn false
    EXPECT_EQ(s.messageOn, 0);
    // 300 is 0x012C, so the file must later start its widths with 2c,01, while the other four stay
    // as loaded.
    control<HeaderBar>(w, "hcTopServs")->resizeSection(0, 300); // as a user's drag reports it
    close();

    const std::string file = readSettings();
    EXPECT_NE(file.find("\"Message\"=dword:00000000"), std::string::npos) << file;
    EXPECT_NE(file.find("\"Sections\"=hex:2c,01,50,00,30,00,2d,00,64,00"), std::string::npos)
        << file;
    EXPECT_NE(file.find("\"NFK Path\"=\"/games/nfk/nfk.exe\""), std::string::npos) << file;
}

// The box holds the whole program until it is answered, over the window or, with the window
// hidden (in the tray) or minimised, on its own; the close then counts as failed.
TEST_F(WindowFixture, AFailedSaveIsReportedOnceAndTheWindowStillCloses) {
    // The config folder is a plain file: the settings cannot be written, even as root.
    std::ofstream(dir / "plain") << "x";
    // Set before open(), which starts the program with these options. A path below a plain file
    // fails with ENOTDIR, whose text "Not a directory" is looked for in the box and on stderr.
    options.settingsFile = dir / "plain" / "settings.reg";
    const std::pair<const char*, std::function<void(MainWindow&)>> cases[] = {
        {"shown", [](MainWindow&) {}},
        {"hidden", [](MainWindow& w) { w.hide(); }},
        {"minimised", [](MainWindow& w) { w.showMinimized(); }},
    };
    for (const auto& [what, arrange] : cases) {
        SCOPED_TRACE(what);
        MainWindow& w = open();
        arrange(w);
        QStringList shown;
        QTimer answer;
        // close() doesn't return until the box is answered, so the checks on the box have to run
        // in here. Each box adds one text to the list, which makes a second box visible as a size
        // of 2.
        QObject::connect(&answer, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                EXPECT_TRUE(box->isVisible());
                EXPECT_EQ(box->windowModality(), Qt::ApplicationModal);
                // The box belongs to the window only while that is on screen; a hidden or
                // minimised window is not made its parent. The string_view compares the letters,
                // where two plain char pointers would compare addresses.
                EXPECT_EQ(box->parentWidget(), std::string_view(what) == "shown" ? &w : nullptr);
                shown << box->text();
                box->accept();
            }
        });
        answer.start(10);
        // Google Test allows one stderr capture at a time, so each round has to end its own before
        // the next begins.
        testing::internal::CaptureStderr();
        close();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(window->isVisible());
        EXPECT_FALSE(v().lifecycle().closeSaved());
        // An assertion that stops the test, because shown[0] is read below.
        ASSERT_EQ(shown.size(), 1);
        const std::string file = options.settingsFile->string();
        EXPECT_TRUE(shown[0].contains(QString::fromStdString(file))) << shown[0].toStdString();
        EXPECT_TRUE(shown[0].contains("Not a directory")) << shown[0].toStdString();
        EXPECT_NE(err.find(file), std::string::npos) << err;
        EXPECT_NE(err.find("Not a directory"), std::string::npos) << err;
        // Each round needs a program of its own: the pointer to the old window is cleared and the
        // program ended before the next open().
        window = nullptr;
        program.reset();
    }
}

// Setup's OK with the window in the tray: the box, answered, leaves the program running.
TEST_F(WindowFixture, AFailedSaveWithTheWindowHiddenKeepsTheProgram) {
    std::ofstream(dir / "plain") << "x";
    options.settingsFile = dir / "plain" / "settings.reg";
    open().hide();
    int shown = 0;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            ++shown;
            box->accept();
        }
    });
    answer.start(10);
    testing::internal::CaptureStderr();
    // In the program's own loop, which the last window's close would end.
    QTimer::singleShot(0, [&] {
        // Blocks until the timer has answered the box; the exit is asked for after that.
        v().lifecycle().saveSettings();
        // The 100 ms leave time for a quit set off by the box's closing. Such a quit would end the
        // loop with 0, so the 7 shows that the program went on running until this call.
        QTimer::singleShot(100, [] { QCoreApplication::exit(7); });
    });
    EXPECT_EQ(QApplication::exec(), 7);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(shown, 1);
}

TEST_F(WindowFixture, GarbageSettingsLeaveAUsableWindow) {
    // The widths given are 0 and 65535, followed by half a pair, and the refresh rate is no
    // hexadecimal number.
    std::string garbage = "REGEDIT4\r\n[HKEY_CURRENT_USER\\Software\\Vandrel]\r\n"
                          "\"Sections\"=hex:00,00,ff,ff,01\r\n\"Refresh Rate\"=dword:zz\r\n";
    // 7919 is odd, so the products run through all 256 byte values before they repeat: 4096 bytes
    // hold each value 16 times, among them zero bytes, quotes and line ends.
    for (int i = 0; i < 4096; ++i)
        garbage += char((i * 7919) % 256);
    writeSettings(garbage);
    MainWindow& w = open();
    // Whatever the file said, no column may end up narrower than its minimum, or it could vanish
    // from the header.
    for (int k = 0; k < kSections; ++k)
        EXPECT_GE(control<HeaderBar>(w, "hcTopServs")->sectionSize(k), kMinWidths[size_t(k)]) << k;
    showListing({serv("10.0.0.1", "dm2")});
    EXPECT_EQ(state().list.shownServs().size(), 1u);
    close();
    EXPECT_FALSE(window->isVisible());
}

TEST_F(WindowFixture, CloseDeletesTheSpectatorScriptAndTheAddressBox) {
    // The script lies in "basenfk" beside the program named by "NFK Path", and must exist before
    // the close that removes it. The folder itself has to stay.
    std::filesystem::create_directories(dir / "nfk" / "basenfk");
    const auto script = dir / "nfk" / "basenfk" / "nvdtemp.cfg";
    std::ofstream(script) << "spectator 1\r\necho spect is on\r\n";
    writeSettings(std::string("REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Vandrel]\r\n") +
                  "\"NFK Path\"=\"" + (dir / "nfk" / "nfk.exe").string() + "\"\r\n");
    MainWindow& w = open();
    // A QPointer turns null when its object is deleted, so it can be tested after the close, where
    // a plain pointer would dangle.
    QPointer<QLineEdit> memo = control<QLineEdit>(w, "IpMemo");
    ASSERT_TRUE(memo);
    close();
    EXPECT_FALSE(std::filesystem::exists(script));
    EXPECT_TRUE(std::filesystem::exists(script.parent_path()));
    EXPECT_FALSE(memo);
    EXPECT_EQ(control<QLineEdit>(w, "IpMemo"), nullptr);
    v().lifecycle().tick(); // a late tick shows nothing and touches nothing gone
    EXPECT_EQ(control<StatusBar>(w, "sbStatus")->text(0), QString());
}

TEST_F(WindowFixture, TheAddressBoxShowsAtTheFirstTick) {
    MainWindow& w = open();
    // The tick is called directly, so the test needn't wait for a timer.
    v().lifecycle().tick();
    EXPECT_EQ(control<StatusBar>(w, "sbStatus")->text(0), "IP address:");
    EXPECT_FALSE(control<QLineEdit>(w, "IpMemo")->isHidden());
}

TEST_F(WindowFixture, RerunOfStartUpReusesTheCreatedControls) {
    writeSettings(kStored);
    MainWindow& w = open();
    // The addresses are kept to compare after the second start-up: it must find the same controls
    // again, not create a second set.
    QLineEdit* memo = control<QLineEdit>(w, "IpMemo");
    PictureBox* up = control<PictureBox>(w, "ArrowUp");
    PictureBox* down = control<PictureBox>(w, "ArrowDown");
    v().lifecycle().tick(); // the memo shows
    ASSERT_FALSE(memo->isHidden());

    showListing({serv("10.0.0.1", "dm2"), serv("10.0.0.2", "ctf1")});
    // With the stored widths the first column covers x = 0 to 199 and the second 200 to 279, so x
    // = 210 hits the second.
    QTest::mouseClick(control<HeaderBar>(w, "hcTopServs")->viewport(), Qt::LeftButton, {},
                      QPoint(210, 8)); // map
    // From here on the window is changed in several ways, and the second start-up has to undo some
    // and keep others: the tray state, the connection and the address box start again, while the
    // settings and the column widths stay.
    v().tray().trayIconMouseDown();
    control<HeaderBar>(w, "hcTopServs")->resizeSection(1, 150); // the user's drag
    state().settings.cmdLine = "changed";                       // as Setup's OK takes it

    // Called directly on the running window, as a reconnect does.
    v().lifecycle().formCreate();
    EXPECT_EQ(control<QLineEdit>(w, "IpMemo"), memo);
    EXPECT_TRUE(memo->isHidden());
    EXPECT_TRUE(memo->text().isEmpty());
    EXPECT_EQ(control<PictureBox>(w, "ArrowUp"), up);
    EXPECT_EQ(control<PictureBox>(w, "ArrowDown"), down);
    // The sort entry of the column clicked above is still set beside the hostname's.
    EXPECT_EQ(state().sortState, (SortStates{1, 1, 0, 0, 0, 0}));
    EXPECT_FALSE(v().tray().hidden());
    EXPECT_FALSE(inside().link().connected());
    // A reconnect keeps what the user chose during the run; the file is not read again.
    EXPECT_EQ(state().settings.cmdLine, "changed");
    EXPECT_EQ(control<HeaderBar>(w, "hcTopServs")->sectionSize(1), 150);
    // Two entries set: each arrow ends at the last section that places it.
    EXPECT_EQ(control<PictureBox>(w, "ArrowDown")->x(), 200 + 27);
    // The arrow is 8 wide, so at -9 it lies wholly to the left of the header, out of sight.
    EXPECT_EQ(control<PictureBox>(w, "ArrowUp")->x(), -9);
    // The list area is white again.
    const QImage& img = control<ListSurface>(w, "imServs")->image();
    EXPECT_EQ(img.pixelColor(100, 10), QColor(Qt::white));
}

namespace {

// A stand-in monitor: the hellos arrive, and an activation goes back when a test says so.
struct StandInMonitor {
    explicit StandInMonitor(uint16_t port) : fd(::socket(AF_INET, SOCK_DGRAM, 0)) {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        // Each wait ends after 10 seconds, so a hello that doesn't come makes the test fail
        // instead of hang.
        timeval tv{10, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    }
    ~StandInMonitor() { ::close(fd); }
    // The sender's port of the next hello, past the traces before it; 0 on a time-out.
    uint16_t hello() {
        // A hello is exactly one byte of value 1. Longer datagrams are cut to the 16 bytes of the
        // buffer and passed over, as their length isn't 1. The time-out counts anew for each
        // datagram.
        for (;;) {
            char b[16];
            sockaddr_in from{};
            socklen_t len = sizeof from;
            const ssize_t n =
                ::recvfrom(fd, b, sizeof b, 0, reinterpret_cast<sockaddr*>(&from), &len);
            if (n < 0) return 0;
            if (n == 1 && b[0] == 1) return ntohs(from.sin_port);
        }
    }
    // The answer is a single byte of value 2, sent to the port that hello() returned.
    void activate(uint16_t to) {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(to);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::sendto(fd, "\x02", 1, 0, reinterpret_cast<sockaddr*>(&a), sizeof a);
    }
    int fd;
};

} // namespace

TEST_F(WindowFixture, EveryStartUpGreetsTheMonitorFromAFreshDebugSocket) {
    // Bound before open(), because the hello is sent during start-up: it waits in this socket
    // until hello() reads it.
    StandInMonitor monitor(options.monitorPort);
    open();
    const uint16_t first = monitor.hello();
    ASSERT_NE(first, 0);
    v().lifecycle().formCreate();
    const uint16_t second = monitor.hello();
    ASSERT_NE(second, 0);
    EXPECT_NE(second, first);
    EXPECT_TRUE(portFree(SOCK_DGRAM, first)); // the old debug socket is closed
    // This monitor greets nobody back, so tracing must still be off.
    EXPECT_FALSE(inside().session().debug().tracing());
}

// Any user may bind the monitor's port. One that answers the hello and then repeats its answer
// every 100 ms brings up "Debug is active" once, and the traces stay on; the next start-up's
// greeting is answered anew.
TEST_F(WindowFixture, AMonitorRepeatingItsAnswerBringsUpOneBoxPerStartUp) {
    StandInMonitor monitor(options.monitorPort);
    open();
    QStringList shown;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown << box->text();
            box->accept();
        }
    });
    answer.start(10);
    // Sends six answers over some 600 ms. qWait() runs the event loop meanwhile, so the program
    // can read them and the timer can accept the box.
    const auto repeat = [&](uint16_t to) {
        for (int round = 0; round < 6; ++round) {
            monitor.activate(to);
            QTest::qWait(100);
        }
    };
    const uint16_t first = monitor.hello();
    ASSERT_NE(first, 0);
    repeat(first);
    // The joined text equals the single message just when one box came up: two would have " | "
    // between them.
    EXPECT_EQ(shown.join(" | ").toStdString(), "Debug is active");
    EXPECT_TRUE(inside().session().debug().tracing());

    v().lifecycle().formCreate();
    // The second start-up switches tracing off again, so the next answer counts as a first one.
    EXPECT_FALSE(inside().session().debug().tracing());
    // Traces sent since the first answer may still be queued in front; hello() reads past them.
    const uint16_t second = monitor.hello();
    ASSERT_NE(second, 0);
    repeat(second);
    // Twelve answers in all, six to each start-up, make two boxes.
    EXPECT_EQ(shown.size(), 2) << shown.join(" | ").toStdString();
    EXPECT_TRUE(inside().session().debug().tracing());
}
