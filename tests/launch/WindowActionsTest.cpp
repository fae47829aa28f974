// The toolbar, keys, pop-up menu and launch handlers in the real main window, offscreen.
#include "app/ListSurface.h"
#include "app/PictureBox.h"
#include "app/StatusBar.h"
#include "app/ToolbarPictures.h"
#include "platform/posix/ProcessFinder.h"
#include "tests/app/WindowFixture.h"
#include <QAction>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QThread>
#include <functional>

using namespace vandrel;
using namespace vandrel::test;
namespace fs = std::filesystem;

namespace {

bool showsPicture(PictureBox* box, int picture) {
    const QImage& want = ilImages()[size_t(picture)];
    return box->image().pixel(36, 20) == want.pixel(36, 20) &&
           box->image().pixel(36, 3) == want.pixel(36, 3);
}

// The toolbar button that shows its highlighted picture, kNoButton for none.
ButtonCode litButton(MainWindow& w) {
    const char* const names[] = {"iFight", "iRefresh", "iCopy", "iSetup", "iAbout"};
    for (const ToolbarButton& b : kToolbarButtons)
        if (showsPicture(control<PictureBox>(w, names[b.code - 1]), b.highlighted)) return b.code;
    return kNoButton;
}

// A move of the pointer as the window gets it: to the widget under the point.
void moveOnToolbar(MainWindow& w, int x, int y) {
    QTest::mouseMove(control<QWidget>(w, "pMenu"), QPoint(x, y));
    QApplication::processEvents();
}

class WindowActions : public WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        open();
        QGuiApplication::clipboard()->clear();
    }
    std::string gameName;
    void selectFirstRow() {
        showListing({serv("10.0.0.5", "dm2", "DM", "3/8", "^1Red^7Base", 45)});
        QTest::mousePress(control<ListSurface>(*window, "imServs"), Qt::LeftButton, {},
                          QPoint(60, 10));
        ASSERT_EQ(state().list.selIndex(), 0);
    }
    // The stand-in game as nfkPath, recording its start into a file of the test. Without a
    // display the game is found by its process: a name of its own keeps the tests that run
    // at the same time apart.
    fs::path useStandInGame() {
        gameName = "nfk" + std::to_string(::getpid());
        awaitGameGone(); // the one an earlier test of this process started
        fs::create_directories(dir / "NFK" / "basenfk");
        fs::copy_file(NFK_GAME_PATH, dir / "NFK" / gameName);
        state().settings.nfkPath = (dir / "NFK" / gameName).string();
        qputenv("NFK_GAME_RECORD", QByteArray::fromStdString((dir / "record").string()));
        qputenv("NFK_GAME_SECONDS", "1");
        return dir / "record";
    }
    void TearDown() override {
        qunsetenv("NFK_GAME_RECORD");
        qunsetenv("NFK_GAME_SECONDS");
        WindowFixture::TearDown();
    }
    std::string awaitRecord(const fs::path& record) {
        QDeadlineTimer deadline(60000);
        while (!fs::exists(record) && !deadline.hasExpired())
            QThread::msleep(20);
        std::ifstream in(record);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void awaitGameGone() {
        QDeadlineTimer deadline(60000);
        while (processRunning(gameName) && !deadline.hasExpired())
            QThread::msleep(20);
    }
    QString clipboard() { return QGuiApplication::clipboard()->text(); }
};

TEST_F(WindowActions, HoverHighlightsTheButtonUpToItsBottomRightPoint) {
    MainWindow& w = *window;
    moveOnToolbar(w, 30, 30); // on fightButton
    EXPECT_EQ(litButton(w), kFight);

    moveOnToolbar(w, 77, 51); // the panel, one point right of and below the picture
    EXPECT_EQ(litButton(w), kFight);

    moveOnToolbar(w, 78, 51);
    EXPECT_EQ(litButton(w), kNoButton);
    EXPECT_TRUE(showsPicture(control<PictureBox>(w, "iFight"), kFightNormal));

    moveOnToolbar(w, 200, 30); // on copyButton
    EXPECT_EQ(litButton(w), kCopy);
    EXPECT_TRUE(showsPicture(control<PictureBox>(w, "iFight"), kFightNormal));
}

TEST_F(WindowActions, RefreshHighlightFollowsTheGatesWithoutAMove) {
    MainWindow& w = *window;
    LinkState& link = arrange(inside().link());
    link.listRequested(0); // a listing runs: both gates closed
    moveOnToolbar(w, 120, 30);
    EXPECT_EQ(litButton(w), kNoButton);
    EXPECT_TRUE(showsPicture(control<PictureBox>(w, "iRefresh"), kRefreshNormal));

    // The listing completes and gate 1 opens at the next tick while the pointer rests.
    link.listEnded();
    v().lifecycle().tick(); // its second has long passed
    EXPECT_TRUE(inside().link().requestGateOpen());
    EXPECT_TRUE(showsPicture(control<PictureBox>(w, "iRefresh"), kRefreshHot));
}

TEST_F(WindowActions, MenuItemsAreEnabledOnlyWithASelection) {
    MainWindow& w = *window;
    showListing({});
    rightClick(w, QPoint(60, 150)); // below the rows
    ASSERT_EQ(state().list.selIndex(), -1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return control<QMenu>(w, "PopupMenu1")->isVisible(); }));
    for (QAction* item : {control<QAction>(w, "pbConnect"), control<QAction>(w, "pbConnectSpect"),
                          control<QAction>(w, "pbCopy")})
        EXPECT_FALSE(item->isEnabled());
    EXPECT_EQ(control<QAction>(w, "pbConnect")->text(), "Connect");
    EXPECT_EQ(control<QAction>(w, "pbConnectSpect")->text(), "Connect as spect");
    EXPECT_EQ(control<QAction>(w, "pbCopy")->text(), "Copy");
    control<QMenu>(w, "PopupMenu1")->close();

    selectFirstRow();
    rightClick(w, QPoint(60, 10));
    ASSERT_TRUE(QTest::qWaitFor([&] { return control<QMenu>(w, "PopupMenu1")->isVisible(); }));
    for (QAction* item : {control<QAction>(w, "pbConnect"), control<QAction>(w, "pbConnectSpect"),
                          control<QAction>(w, "pbCopy")})
        EXPECT_TRUE(item->isEnabled());
    control<QAction>(w, "pbCopy")->trigger();
    EXPECT_EQ(clipboard(), "RedBase | dm2 | DM | 3/8 | 10.0.0.5 | 45");
    control<QMenu>(w, "PopupMenu1")->close();
}

TEST_F(WindowActions, CtrlShortcutsOnTheWindowAndTheAddressBox) {
    MainWindow& w = *window;
    selectFirstRow();
    const QString line = "RedBase | dm2 | DM | 3/8 | 10.0.0.5 | 45";
    struct Case {
        QWidget* target;
        int key;
        Qt::KeyboardModifiers mods;
        bool copies;
    };
    control<QLineEdit>(w, "IpMemo")->show();
    const Case cases[] = {
        {&w, Qt::Key_C, Qt::ControlModifier, true},
        {&w, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier, true},
        {&w, Qt::Key_3, Qt::ControlModifier | Qt::KeypadModifier, true},
        {&w, Qt::Key_C, Qt::AltModifier, false},
        {&w, Qt::Key_C, Qt::NoModifier, false},
        {&w, Qt::Key_3, Qt::ControlModifier, false}, // the 3 above the letters
        {control<QLineEdit>(w, "IpMemo"), Qt::Key_C, Qt::ControlModifier, true},
    };
    for (const auto& c : cases) {
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(c.target, Qt::Key(c.key), c.mods);
        EXPECT_EQ(clipboard(), c.copies ? line : QString()) << c.key << " " << int(c.mods);
    }

    // Refresh only while both gates are open; any request closes them.
    LinkState& link = arrange(inside().link());
    for (int key : {Qt::Key_R, Qt::Key_F3}) {
        link.versionReceived(0, "127.0.0.1"); // both open
        QTest::keyClick(&w, Qt::Key(key), Qt::ControlModifier);
        EXPECT_FALSE(inside().link().requestGateOpen() || inside().link().listGateOpen()) << key;
    }
    link.openRequestGate(); // a listing is in progress: gate 1 only
    const uint32_t unlock = inside().link().requestGateAt();
    QTest::keyClick(control<QLineEdit>(w, "IpMemo"), Qt::Key_R, Qt::ControlModifier);
    EXPECT_TRUE(inside().link().requestGateOpen());
    EXPECT_EQ(inside().link().requestGateAt(), unlock);
}

// Wherever the focus is in the window, the list's keys move its selection; the address box
// keeps none of them, and Ctrl+C there copies the server's line even over its own selection.
TEST_F(WindowActions, TheListsKeysWorkFromTheAddressBoxToo) {
    MainWindow& w = *window;
    showListing({serv("10.0.0.1", "dm2"), serv("10.0.0.2", "dm3"), serv("10.0.0.3", "dm4")});
    QLineEdit* memo = control<QLineEdit>(w, "IpMemo");
    memo->show();
    memo->setText("127.0.0.1");
    memo->selectAll();
    memo->setFocus();
    ASSERT_EQ(state().list.selIndex(), 0); // a complete listing selects its first row
    QTest::keyClick(memo, Qt::Key_Down);
    EXPECT_EQ(state().list.selIndex(), 1);
    QTest::keyClick(memo, Qt::Key_End);
    EXPECT_EQ(state().list.selIndex(), 2);
    QTest::keyClick(&w, Qt::Key_Up);
    EXPECT_EQ(state().list.selIndex(), 1);
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(memo, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard(), "host 10.0.0.2 | dm3 | DM | 1/8 | 10.0.0.2");
    EXPECT_EQ(memo->selectedText(), "127.0.0.1"); // Home and End did not move its cursor

    // The Menu key opens the list's menu for the selection.
    QTest::keyClick(&w, Qt::Key_Menu);
    ASSERT_TRUE(QTest::qWaitFor([&] { return control<QMenu>(w, "PopupMenu1")->isVisible(); }));
    EXPECT_TRUE(control<QAction>(w, "pbConnect")->isEnabled());
    control<QMenu>(w, "PopupMenu1")->close();
}

// Letters typed at the list find a server by its name as shown; the address box keeps its own
// keys, and Ctrl with a letter stays a shortcut.
TEST_F(WindowActions, TypedLettersFindAServer) {
    MainWindow& w = *window;
    showListing({serv("10.0.0.1", "dm2", "DM", "1/8", "^1Red ^7Arena"),
                 serv("10.0.0.2", "dm3", "DM", "1/8", "Blue"),
                 serv("10.0.0.3", "dm4", "DM", "1/8", "\xD0\xF3\xF1\xF1\xEA\xE8\xE9")}); // Русский
    ListSurface* list = control<ListSurface>(w, "imServs");
    ASSERT_EQ(state().list.selIndex(), 0);
    QTest::keyClicks(list, "bL");
    EXPECT_EQ(state().list.selIndex(), 1);
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard(), "Blue | dm3 | DM | 1/8 | 10.0.0.2");
    EXPECT_EQ(state().list.selIndex(), 1);

    QLineEdit* memo = control<QLineEdit>(w, "IpMemo");
    memo->show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    memo->setFocus();
    QTest::qWait(1100); // a new search
    QTest::keyClicks(memo, "r");
    EXPECT_EQ(state().list.selIndex(), 1);
    // Russian letters, typed at the window once a click on the list has taken the keys from
    // the address box.
    QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(60, 30));
    EXPECT_FALSE(memo->hasFocus());
    for (const char16_t c : {u'\u0440', u'\u0423'}) // р, У
        QTest::sendKeyEvent(QTest::Click, &w, Qt::Key(QChar(c).toUpper().unicode()),
                            QString(QChar(c)), Qt::NoModifier);
    EXPECT_EQ(state().list.selIndex(), 2);
}

TEST_F(WindowActions, CopyButtonCopiesTheSelectedLine) {
    selectFirstRow();
    QTest::mouseClick(control<PictureBox>(*window, "iCopy"), Qt::LeftButton);
    EXPECT_EQ(clipboard(), "RedBase | dm2 | DM | 3/8 | 10.0.0.5 | 45");
}

TEST_F(WindowActions, AnyButtonOnFightStartsTheGameShiftAsSpectator) {
    const fs::path record = useStandInGame();
    const fs::path script = dir / "NFK" / "basenfk" / "nvdtemp.cfg";
    selectFirstRow();

    QTest::mousePress(control<PictureBox>(*window, "iFight"), Qt::RightButton, {}, QPoint(30, 20));
    EXPECT_NE(awaitRecord(record).find("+connect\n10.0.0.5\n"), std::string::npos);
    EXPECT_FALSE(fs::exists(script));

    fs::remove(record);
    awaitGameGone();
    QTest::mousePress(control<PictureBox>(*window, "iFight"), Qt::MiddleButton, Qt::ShiftModifier,
                      QPoint(30, 20));
    EXPECT_NE(awaitRecord(record).find("+connect\n10.0.0.5\n+exec\nnvdtemp\n"), std::string::npos);
    EXPECT_TRUE(fs::exists(script));

    // The close deletes the script.
    close();
    EXPECT_FALSE(fs::exists(script));
}

// A new player's first press, before Setup has named the game: the status bar says where to
// name it, whichever way the press came, and again once a named game has gone.
TEST_F(WindowActions, FightWithoutAGameSaysSoInTheStatusBar) {
    MainWindow& w = *window;
    ASSERT_TRUE(state().settings.nfkPath.empty());
    selectFirstRow();
    StatusBar* status = control<StatusBar>(w, "sbStatus");
    QLineEdit* memo = control<QLineEdit>(w, "IpMemo");
    const std::vector<std::pair<const char*, std::function<void()>>> presses = {
        {"FIGHT",
         [&] {
             QTest::mousePress(control<PictureBox>(w, "iFight"), Qt::LeftButton, {},
                               QPoint(30, 20));
         }},
        {"Shift+Enter", [&] { QTest::keyClick(&w, Qt::Key_Return, Qt::ShiftModifier); }},
        {"the menu's Connect", [&] { control<QAction>(w, "pbConnect")->trigger(); }},
    };
    for (const auto& [what, press] : presses) {
        SCOPED_TRACE(what);
        status->setText(0, QString()); // what the press shows is its own
        press();
        EXPECT_EQ(status->text(0), "NFK is not set: choose the game in SETUP, tab \"Fight\"");
        EXPECT_TRUE(memo->isHidden());
    }
    const fs::path record = useStandInGame();
    fs::remove(state().settings.nfkPath);
    QTest::keyClick(&w, Qt::Key_Return);
    EXPECT_EQ(status->text(0),
              QString::fromStdString("NFK was not found at " + state().settings.nfkPath));
    EXPECT_FALSE(fs::exists(record));
}

TEST_F(WindowActions, DoubleClickOnTheListStartsAPlayer) {
    const fs::path record = useStandInGame();
    selectFirstRow();
    QTest::mouseDClick(control<ListSurface>(*window, "imServs"), Qt::LeftButton, {},
                       QPoint(60, 10));
    const std::string text = awaitRecord(record);
    EXPECT_NE(text.find("+connect\n10.0.0.5\n"), std::string::npos);
    EXPECT_EQ(text.find("+exec"), std::string::npos);
}

} // namespace
