/*
 * Checks the Setup dialog in two settings: alone, over a state, a list that counts redraws and a
 * Wine that answers on demand, and inside the main window with a settings file on disk. Values are
 * followed from the settings into the controls and back by two ways: live boxes change the state
 * at the click, while the texts and the invite box wait for OK. An OK whose path Wine has still to
 * map stays open until the answer arrives, so those tests click, check that nothing was taken, let
 * Wine answer, and check again.
 */
#include "app/SetupDialog.h"
#include "WindowFixture.h"
#include "app/FavouritesKeeper.h"
#include "app/FavouritesPage.h"
#include "app/PeriodSpinBox.h"
#include "settings/SettingsStore.h"
#include "tests/support/FakeWinePaths.h"
#include "tests/support/LogFakes.h"
#include "tests/support/RecordingCanvas.h"
#include "tests/support/RecordingPorts.h"
#include <QAbstractItemView>
#include <QCheckBox>
#include <QCompleter>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolTip>
#include <fstream>

using namespace vandrel;
using namespace vandrel::test;

namespace {

// The dialog over a state of its own, with a list that counts its redraws and a Wine that
// answers when told.
class SetupDialogTest : public testing::Test {
  protected:
    // A second call builds the new dialog first and then destroys the old one, so a reference from
    // an earlier call must not be used afterwards. The dialog loads its controls while it is
    // built, so the state has to be prepared before the call.
    SetupDialog& create() {
        dialog = std::make_unique<SetupDialog>(nullptr, state, list, paths, favourites,
                                               [this] { ++takes; });
        return *dialog;
    }
    // For tests that need focus, key presses or tooltips, which depend on a window that is really
    // on the screen. The wait uses EXPECT because gtest's ASSERT macros work only in functions
    // that return void.
    SetupDialog& shown() {
        SetupDialog& d = create();
        d.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&d));
        d.activateWindow();
        return d;
    }

    // The order of these members matters: list is built on log, paths on wine, and favourites on
    // state, list and clock. The dialog comes last, so it is destroyed first, while what it works
    // on still exists.
    State state;
    CallLog log;
    RecordingList list{log};
    FakeWinePaths wine;
    LocalPaths paths{wine};
    FixedWallClock clock;
    FavouritesKeeper favourites{{state, list, clock, {}}};
    int takes = 0; // OKs whose values were taken
    std::unique_ptr<SetupDialog> dialog;
};

// A local path as Wine names it through Z:, the root.
QString zDrive(const std::filesystem::path& local) {
    // For example /tmp/nfk.exe becomes Z:\tmp\nfk.exe.
    return "Z:" + QString::fromStdString(local.string()).replace(u'/', u'\\');
}

// The caption of a label, button or box, or an empty text for other widgets; the line edits and
// the spin box therefore stand in the table below with an empty caption.
QString text(QWidget* w) {
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
    if (auto* g = qobject_cast<QGroupBox*>(w)) return g->title();
    return {};
}

TEST_F(SetupDialogTest, ControlsStandAtTheirPlacesWithTheirCaptions) {
    SetupDialog& d = create();
    EXPECT_EQ(d.windowTitle(), "Setup");
    EXPECT_EQ(d.pos(), QPoint(311, 94));
    EXPECT_EQ(d.size(), QSize(295, 219)); // 16 higher than 203 for the boxes below the filter
    // Equal minimum and maximum sizes keep the user from resizing the window, which suits controls
    // at fixed places.
    EXPECT_EQ(d.minimumSize(), d.maximumSize());
    EXPECT_TRUE(d.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(d.windowFlags() & Qt::WindowCloseButtonHint);
    // The mask joins both bits, so this fails if either button is present.
    EXPECT_FALSE(d.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(d.font().pixelSize(), 11);
    EXPECT_EQ(d.tabs->geometry(), QRect(0, 0, 295, 186));
    // The panel starts where the tabs end, and 186 + 33 fills the height of 219.
    EXPECT_EQ(d.buttonPanel->geometry(), QRect(0, 186, 295, 33));

    ASSERT_EQ(d.tabs->count(), 4);
    const struct {
        QWidget* page;
        const char* caption;
    } pages[] = {{d.fightPage, "Fight"},
                 {d.filterPage, "Filter"},
                 {d.refreshPage, "Other"},
                 {d.favouritesPage, "Favourites"}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(d.tabs->widget(i), pages[i].page);
        EXPECT_EQ(d.tabs->tabText(i), pages[i].caption);
    }
    // A new dialog opens on the third tab, not the first.
    EXPECT_EQ(d.tabs->currentWidget(), d.refreshPage);

    // Each place is relative to the parent in the same row. The game type boxes count from the
    // filter group, the two hide boxes from the page: the group ends at 3 + 134 = 137, so y 140
    // puts them just below it.
    const struct {
        const char* name;
        QWidget* widget;
        QWidget* parent;
        QRect at;
        QString caption;
    } controls[] = {
        {"lNfkpath", d.nfkPathLabel, d.fightPage, {2, 13, 60, 13}, "NFK exe file:"},
        {"edNfkPath", d.nfkPathEdit, d.fightPage, {2, 26, 285, 21}, ""},
        {"lNfkPathExample",
         d.nfkPathExample,
         d.fightPage,
         {146, 12, 139, 13},
         R"(e.g. "C:\Games\nfk\nfk.exe")"},
        {"lCmdLine", d.cmdLineLabel, d.fightPage, {2, 58, 73, 13}, "Command Line:"},
        {"lCmdLineExample",
         d.cmdLineExample,
         d.fightPage,
         {176, 58, 109, 13},
         R"(e.g. "+game Simple02")"},
        {"edCmdLine", d.cmdLineEdit, d.fightPage, {2, 72, 285, 21}, ""},
        {"lLogsDir", d.logsDirLabel, d.fightPage, {0, 100, 101, 13}, "Output log and script:"},
        {"lLogsDirExample",
         d.logsDirExample,
         d.fightPage,
         {148, 100, 134, 13},
         R"(e.g. "C:\Inetpub\wwwroot\")"},
        {"edNFKLogs", d.logsDirEdit, d.fightPage, {2, 118, 285, 21}, ""},
        {"gbFilter", d.filterGroup, d.filterPage, {8, 3, 273, 134}, "Filter"},
        {"lFilterTitle",
         d.filterTitle,
         d.filterGroup,
         {8, 12, 178, 17},
         "Do not show servers with game type:"},
        {"cbDM", d.dmBox, d.filterGroup, {8, 27, 97, 17}, "Deathmatch"},
        {"cbTDM", d.tdmBox, d.filterGroup, {8, 44, 113, 17}, "Team Deathmatch"},
        {"cbCTF", d.ctfBox, d.filterGroup, {8, 61, 121, 17}, "Capture The Flag"},
        {"cbRail", d.railBox, d.filterGroup, {8, 78, 97, 17}, "Rail Arena"},
        {"cbPrac", d.pracBox, d.filterGroup, {8, 95, 97, 17}, "Practice"},
        {"cbDOM", d.domBox, d.filterGroup, {8, 112, 97, 17}, "Domination"},
        {"cbAutoref", d.autorefBox, d.refreshPage, {3, 8, 78, 17}, "Autorefresh"},
        {"seAref", d.arefSpin, d.refreshPage, {80, 5, 49, 22}, ""},
        {"lArefUnit", d.arefUnit, d.refreshPage, {134, 8, 22, 13}, "Sec."},
        {"cbAllow", d.allowBox, d.refreshPage, {3, 33, 117, 17}, "Allow Revodu Invite"},
        {"cbColors", d.colorsBox, d.refreshPage, {3, 56, 97, 17}, "Coloured letters"},
        {"cbLogs", d.logsBox, d.refreshPage, {3, 80, 97, 17}, "Save logs"},
        {"hideEmptyBox", d.hideEmptyBox, d.filterPage, {16, 140, 121, 17}, "Hide empty servers"},
        {"hideFullBox", d.hideFullBox, d.filterPage, {145, 140, 121, 17}, "Hide full servers"},
        {"playingBox",
         d.playingBox,
         d.refreshPage,
         {3, 104, 185, 17},
         "Tell me when people start playing"},
        {"playingFavouritesBox",
         d.playingFavouritesBox,
         d.refreshPage,
         {19, 121, 97, 17},
         "Favourites only"},
        {"bbOK", d.okButton, d.buttonPanel, {112, 4, 75, 25}, "OK"},
    };
    for (const auto& c : controls) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.widget, nullptr);
        EXPECT_EQ(c.widget->parentWidget(), c.parent);
        EXPECT_EQ(c.widget->geometry(), c.at);
        EXPECT_EQ(text(c.widget), c.caption);
    }
    EXPECT_EQ(d.arefSpin->minimum(), 10);
    EXPECT_EQ(d.arefSpin->maximum(), 3600);
    EXPECT_EQ(d.arefSpin->singleStep(), 1);
    // A default state has refresh off, yet the spin box shows 10, since it cannot hold less than
    // its minimum.
    EXPECT_EQ(d.arefSpin->value(), 10);
    EXPECT_TRUE(d.okButton->isDefault());
    EXPECT_FALSE(d.okButton->icon().isNull());
}

TEST_F(SetupDialogTest, CreationLoadsTheControlsAndTickedBoxesActAsClicked) {
    // Loading ticks the boxes through the same path as a click, so it can change the state and
    // redraw. A rate of 0 leaves Autorefresh unticked and stays 0, although the spin box shows 10;
    // a rate of 5 ticks the box and is written back as 10.
    const struct {
        const char* name;
        uint16_t refreshRate;
        uint8_t filterMask, colors, logs;
        int shown, refreshAfter;
        std::string ticked; // the boxes ticked afterwards
        // One redraw for each filter box ticked and one for the colours: 37 is 1 + 4 + 32, so
        // three boxes and three redraws.
        int draws;
    } cases[] = {
        {"refresh off", 0, 0, 0, 0, 10, 0, "", 0},
        {"refresh 5 is raised", 5, 0, 0, 0, 10, 10, "cbAutoref", 0},
        {"refresh 5000 is lowered", 5000, 0, 0, 0, 3600, 3600, "cbAutoref", 0},
        {"filter 37", 0, 37, 0, 0, 10, 0, "cbDM cbCTF cbDOM", 3},
        {"filter 255", 0, 255, 0, 0, 10, 0, "cbDM cbTDM cbCTF cbRail cbPrac cbDOM", 6},
        {"colours and logs", 0, 0, 1, 1, 10, 0, "cbColors cbLogs", 1},
        {"colours 2 counts as off", 0, 0, 2, 2, 10, 0, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        state = State{};
        state.settings.refreshRate = c.refreshRate;
        state.list.setFilterMask(c.filterMask);
        // A stored 1 ticks the box, a stored 2 does not; the last two cases show both.
        state.settings.colors = storedFlag(c.colors);
        state.settings.logs = storedFlag(c.logs);
        // The list outlives each case, so its count starts again here, before create, whose
        // loading already redraws.
        list.draws = 0;
        SetupDialog& d = create();
        EXPECT_EQ(d.arefSpin->value(), c.shown);
        EXPECT_EQ(state.settings.refreshRate, c.refreshAfter);
        // With 255, six boxes stand for six of the eight bits; the other two must survive the
        // loading.
        EXPECT_EQ(state.list.filterMask(), c.filterMask);
        std::string ticked;
        // The order of this list fixes the order of the names in the expected text.
        for (const auto& [name, box] : {std::pair{"cbAutoref", d.autorefBox},
                                        {"cbAllow", d.allowBox},
                                        {"cbColors", d.colorsBox},
                                        {"cbLogs", d.logsBox},
                                        {"cbDM", d.dmBox},
                                        {"cbTDM", d.tdmBox},
                                        {"cbCTF", d.ctfBox},
                                        {"cbRail", d.railBox},
                                        {"cbPrac", d.pracBox},
                                        {"cbDOM", d.domBox}})
            if (box->isChecked()) ticked += (ticked.empty() ? "" : " ") + std::string(name);
        EXPECT_EQ(ticked, c.ticked);
        EXPECT_EQ(state.settings.logs, storedFlag(c.logs));
        EXPECT_EQ(list.draws, c.draws);
    }
}

TEST_F(SetupDialogTest, TextsFromTheSettingsShowAndComeBackByteForByte) {
    // A 70,000-byte path, control characters, Cyrillic and 0x98, which CP1251 leaves unassigned.
    std::string path(70000, 'p');
    // These ten bytes follow the 70,000, and each byte becomes one character, hence the length of
    // 70,010 checked below. The last four are Cyrillic letters in CP1251; 0x98 has no letter there
    // and is carried as U+0098.
    path += "\t\x01\r\n\x7f\x98\xd2\xe5\xf1\xf2";
    state.settings.nfkPath = path;
    // The text has 16 bytes as written; a length of 17 takes in the literal's closing zero byte,
    // so a NUL inside a setting has to come back as well.
    state.settings.cmdLine = std::string("+name \"\xc8\xe3\xf0\xee\xea\" \x98\x1b", 17);
    state.settings.logsDir = "C:\\\xcb\xee\xe3\xe8\\";
    SetupDialog& d = create();
    EXPECT_EQ(d.nfkPathEdit->text().size(), 70010);
    EXPECT_TRUE(d.nfkPathEdit->text().endsWith(u"\u0098\u0422\u0435\u0441\u0442"));

    const Settings before = state.settings;
    // Overwrites the stored texts, so that the old values can return only from the edits.
    state.settings.cmdLine = state.settings.logsDir = "changed";
    d.okClick(); // the path names no file: kept, the rest taken from the edits
    EXPECT_EQ(state.settings.nfkPath, before.nfkPath);
    EXPECT_EQ(state.settings.cmdLine, before.cmdLine);
    EXPECT_EQ(state.settings.logsDir, before.logsDir);

    d.cmdLineEdit->clear();
    // QLineEdit holds 32,767 characters unless told otherwise, so this passes only with a raised
    // limit. insert goes in at the cursor, as typed or pasted text does.
    d.cmdLineEdit->insert(QString(70000, u'q'));
    d.okClick();
    EXPECT_EQ(state.settings.cmdLine, std::string(70000, 'q')); // a pasted text is not cut
}

// A refusal moves no control: Fight comes to the front, the edit takes the focus and says why.
TEST_F(SetupDialogTest, ARefusedPathBringsFightToTheFrontAndSaysWhyAtTheEdit) {
    SetupDialog& d = shown();
    d.nfkPathEdit->setText("/no/such/nfk.exe");
    // A value that only OK takes, used to show that the rest is stored even though the path is
    // refused.
    d.allowBox->setChecked(true);
    const QRect at = d.nfkPathEdit->geometry();
    d.okButton->click();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.tabs->currentWidget(), d.fightPage);
    // Focus arrives through the window system's events, so it is waited for and not read at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return d.nfkPathEdit->hasFocus(); }));
    EXPECT_TRUE(state.settings.allowInvite);
    // The count rises for a refused path too: it tells that OK ran its course, not that the dialog
    // closed.
    EXPECT_EQ(takes, 1);
    EXPECT_EQ(d.nfkPathEdit->toolTip(), "No file at /no/such/nfk.exe");
    EXPECT_EQ(QToolTip::text(), "No file at /no/such/nfk.exe");
    EXPECT_EQ(d.nfkPathEdit->geometry(), at);

    d.nfkPathEdit->clear(); // a changed text has no reason yet
    EXPECT_EQ(d.nfkPathEdit->toolTip(), "");
    // An empty path is no refusal, so this OK closes the dialog and stores the empty path.
    d.okButton->click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(state.settings.nfkPath, "");
}

// Setup's own example is a path in Windows form: OK judges the file the launch would start.
TEST_F(SetupDialogTest, AWindowsFormPathIsJudgedWhenWineHasMappedIt) {
    const std::filesystem::path dir = testing::TempDir() + "vandrel-setup-dialog";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "nfk.exe") << "MZ";
    // The path without a file is refused with its local name, not the Windows form that was typed,
    // since the message comes after the mapping. The drive Wine cannot map has no local name, so
    // the typed one is shown.
    const struct {
        const char* name;
        QString typed;
        QString refusal; // empty: taken
    } cases[] = {
        {"mapped to the game", zDrive(dir / "nfk.exe"), ""},
        {"mapped, no file there", zDrive(dir / "gone.exe"),
         "No file at " + QString::fromStdString((dir / "gone.exe").string())},
        {"a drive Wine does not map", R"(D:\nfk.exe)", R"(Wine cannot map D:\nfk.exe)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fresh state comes before shown, as the new dialog reads its controls from it;
        // otherwise a path taken in the previous case would still be there.
        state = State{};
        takes = 0;
        SetupDialog& d = shown();
        d.nfkPathEdit->setText(c.typed);
        d.allowBox->setChecked(true);
        d.okButton->click(); // returns before Wine has answered, and takes nothing meanwhile
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(takes, 0);
        EXPECT_FALSE(state.settings.allowInvite);

        // The answer finishes the OK that was left waiting, within this call, so the results can
        // be checked directly below.
        wine.answer();
        EXPECT_EQ(takes, 1);
        EXPECT_TRUE(state.settings.allowInvite);
        EXPECT_EQ(d.isVisible(), !c.refusal.isEmpty());
        // A refused path leaves the setting as the fresh state had it, which is empty.
        EXPECT_EQ(state.settings.nfkPath, c.refusal.isEmpty() ? c.typed.toStdString() : "");
        EXPECT_EQ(d.nfkPathEdit->toolTip(), c.refusal);
    }
    std::filesystem::remove_all(dir);
}

// The close box lets an OK that still waits for Wine go, and of two OKs the last one counts.
TEST_F(SetupDialogTest, OnlyTheLastOkStillOpenTakesWinesAnswer) {
    SetupDialog& d = shown();
    d.nfkPathEdit->setText(R"(D:\nfk.exe)");
    d.cmdLineEdit->setText("+first");
    d.okButton->click();
    d.cmdLineEdit->setText("+second");
    // The first OK is still waiting here. This one replaces it, so the single answer below leads
    // to one take, with the text as it stood at the second click.
    d.okButton->click();
    wine.answer();
    EXPECT_EQ(takes, 1);
    EXPECT_EQ(state.settings.cmdLine, "+second");

    d.cmdLineEdit->setText("+third");
    d.okButton->click(); // asked again: Wine may map it now
    // Closing drops the waiting OK: the answer that comes afterwards must find nothing to finish,
    // so both the count and the command line stay.
    d.reject();
    wine.answer();
    EXPECT_EQ(takes, 1);
    EXPECT_EQ(state.settings.cmdLine, "+second");
    EXPECT_FALSE(d.isVisible());
}

// The path edits complete names from the file system, read only once an edit is used, and their
// menus offer a chooser whose choice goes into the edit.
TEST_F(SetupDialogTest, PathEditsCompleteNamesAndBrowse) {
    const std::filesystem::path dir = testing::TempDir() + "vandrel-setup-names";
    std::filesystem::create_directories(dir / "nlogs");
    std::ofstream(dir / "nfk.exe") << "MZ";
    const QString here = QString::fromStdString(dir.string());
    SetupDialog& d = shown();
    // No completer exists yet, although the dialog is already shown; it appears once the edit is
    // used, as checked in the loop.
    EXPECT_EQ(d.nfkPathEdit->completer(), nullptr);
    EXPECT_EQ(d.logsDirEdit->completer(), nullptr);
    d.tabs->setCurrentWidget(d.fightPage);
    const struct {
        const char* name;
        QLineEdit* edit;
        // The game edit offers files and folders, the log edit folders only, so nfk.exe is missing
        // from its list.
        QStringList offered;
        QFileDialog::FileMode chooser;
        // What the edit holds after the choice: a file goes in unchanged, a folder gains a closing
        // slash.
        QString chosen, taken;
    } cases[] = {
        {"game",
         d.nfkPathEdit,
         {here + "/nfk.exe", here + "/nlogs"},
         QFileDialog::ExistingFile,
         here + "/nfk.exe",
         here + "/nfk.exe"},
        {"log folder",
         d.logsDirEdit,
         {here + "/nlogs"},
         QFileDialog::Directory,
         here + "/nlogs",
         here + "/nlogs/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.edit->setFocus();
        // The folder is set in one go, but the "n" is typed with a key, because QLineEdit starts
        // its completer on editing by the user and not on setText.
        c.edit->setText(here + "/");
        QTest::keyClicks(c.edit, "n");
        ASSERT_NE(c.edit->completer(), nullptr);
        // Collects all that the completer offers now. setCurrentRow returns false past the last
        // row, which ends the loop; sorting makes the result independent of the order in which
        // names were read.
        const auto offered = [&] {
            QStringList names;
            QCompleter& completer = *c.edit->completer();
            for (int i = 0; completer.setCurrentRow(i); ++i)
                names << completer.currentCompletion();
            names.sort();
            return names;
        };
        // The names need not be there right after the key press, so the list is asked again until
        // it matches or ten seconds have passed.
        EXPECT_TRUE(QTest::qWaitFor([&] { return offered() == c.offered; }, 10000))
            << offered().join(' ').toStdString();
        // Offered in the edit (no list takes the keys being typed); Enter takes what was typed.
        EXPECT_EQ(c.edit->completer()->completionMode(), QCompleter::InlineCompletion);
        const QString typed = here + "/n";
        c.edit->setText(here + "/nfk.exe"); // as the completion shows it: the rest selected
        // The typed part ends with "/n", and the six characters after it, "fk.exe", are selected
        // like a proposed completion. Return must drop them, or a user could never enter a name
        // that begins like an existing one.
        c.edit->setSelection(int(typed.size()), 6);
        QTest::keyClick(c.edit, Qt::Key_Return);
        EXPECT_EQ(c.edit->text(), typed);

        // The event is sent straight to the edit, at a point inside it, so the menu opens without
        // relying on how the platform reports a right click.
        QContextMenuEvent click(QContextMenuEvent::Mouse, {5, 5},
                                c.edit->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(c.edit, &click);
        auto* menu = c.edit->findChild<QMenu*>();
        ASSERT_NE(menu, nullptr);
        QAction* browse = nullptr;
        for (QAction* a : menu->actions())
            if (a->text() == "Browse...") browse = a;
        ASSERT_NE(browse, nullptr);
        EXPECT_GT(menu->actions().size(), 2); // the edit's own actions stay
        // trigger returns with the chooser open, so it does not block in a loop of its own; that
        // lets the test go on and drive it.
        browse->trigger();
        menu->close();
        auto* chooser = c.edit->findChild<QFileDialog*>();
        ASSERT_NE(chooser, nullptr);
        EXPECT_EQ(chooser->fileMode(), c.chooser);
        EXPECT_TRUE(chooser->isVisible());
        chooser->selectFile(c.chosen);
        // accept is protected in QFileDialog but public in QDialog. The cast makes the call
        // possible, and as the function is virtual, the file dialog's own version still runs.
        static_cast<QDialog*>(chooser)->accept(); // the chooser's own OK
        EXPECT_EQ(c.edit->text(), c.taken);
    }
    std::filesystem::remove_all(dir);
}

TEST_F(SetupDialogTest, TheCloseBoxTakesNoneOfTheOkStepsButKeepsWhatTheBoxesDid) {
    state.settings.nfkPath = "old";
    SetupDialog& d = create();
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    d.nfkPathEdit->clear();
    // Of the four changes made here, the cleared path and this box wait for OK and are lost at the
    // close; the Domination and Autorefresh boxes act at the click and stay.
    d.allowBox->setChecked(true);
    d.domBox->setChecked(true);
    d.autorefBox->setChecked(true);
    d.close();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(state.settings.nfkPath, "old");
    EXPECT_FALSE(state.settings.allowInvite);
    EXPECT_EQ(state.list.filterMask(), 32);
    // Ticking the box stored the value in the spin box, which stood at its minimum of 10.
    EXPECT_EQ(state.settings.refreshRate, 10);

    // The next opening shows the boxes as they were left; an untick acts at once as well.
    d.show();
    EXPECT_TRUE(d.allowBox->isChecked());
    // The dialog was hidden, not destroyed, so the same controls are still tied to the state.
    d.autorefBox->setChecked(false);
    EXPECT_EQ(state.settings.refreshRate, 0);
}

TEST_F(SetupDialogTest, AValueTypedOutsideTheRangeIsTakenClampedByEnter) {
    // An empty text counts as the minimum, like a number below the range. Values above it end at
    // 3600.
    const struct {
        const char* typed;
        int taken;
    } cases[] = {{"5", 10}, {"0", 10}, {"5000", 3600}, {"999999999", 3600}, {"", 10}, {"45", 45}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        state = State{};
        SetupDialog& d = create();
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        d.autorefBox->setChecked(true);
        d.arefSpin->setFocus();
        // Selects and deletes the old number first, so that the keys below form the whole text;
        // otherwise "45" would be added to the 10 already there.
        QTest::keyClick(d.arefSpin, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(d.arefSpin, Qt::Key_Delete);
        QTest::keyClicks(d.arefSpin, c.typed);
        QTest::keyClick(d.arefSpin, Qt::Key_Return); // the default button takes it
        EXPECT_FALSE(d.isVisible());
        // The typed number has to be brought into the range before OK reads it, although one key
        // press does both: "5" arrives as 10.
        EXPECT_EQ(state.settings.refreshRate, c.taken);
    }
}

// The window's own dialog: made after start-up from the settings file, redrawing the real list.
TEST_F(WindowFixture, SetupIsMadeAfterStartUpAndItsRedrawArmsTheNotification) {
    // The dword is hexadecimal: 00000020 is 32, the Domination bit. The rate of 5 lies below the
    // minimum on purpose, so that the dialog's loading leaves a trace.
    writeSettings("REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Vandrel]\r\n"
                  "\"Filter params\"=dword:00000020\r\n\"Refresh Rate\"=dword:00000005\r\n");
    MainWindow& w = open();
    ASSERT_NE(control<SetupDialog>(w, "fmSetup"), nullptr);
    EXPECT_TRUE(control<SetupDialog>(w, "fmSetup")->domBox->isChecked());
    // The raised rate proves that the dialog has loaded its controls, not merely that it exists.
    EXPECT_EQ(state().settings.refreshRate, 10);
    RecordingCanvas drawn; // the empty list was drawn, which arms the notification
    inside().picture().replay(drawn);
    EXPECT_EQ(drawn.joined(), "No servers");
    EXPECT_FALSE(control<SetupDialog>(w, "fmSetup")->isVisible());
}

TEST_F(WindowFixture, OkWritesTheSettingsAtOnceAndAReconnectKeepsThem) {
    writeSettings("REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Vandrel]\r\n"
                  "\"Filter params\"=dword:00000020\r\n\"Command Line\"=\"+game a\"\r\n"
                  "\"Colors\"=dword:00000001\r\n\"Unknown\"=\"kept\"\r\n");
    MainWindow& w = open();
    SetupDialog& setup = *control<SetupDialog>(w, "fmSetup");
    // Clicks toggle: Domination was ticked by the file, so the mask goes from 32 to 0, and the
    // next click makes it 4. The colours go from 1 to 0 in the same way.
    setup.domBox->click();
    setup.ctfBox->click();
    setup.colorsBox->click();
    setup.cmdLineEdit->setText("+game b");
    setup.okButton->click();
    // On disk before anything else happens: a kill now loses nothing.
    const std::string saved = readSettings();
    EXPECT_NE(saved.find("\"Filter params\"=dword:00000004"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\"Command Line\"=\"+game b\""), std::string::npos) << saved;
    EXPECT_NE(saved.find("\"Colors\"=dword:00000000"), std::string::npos) << saved;
    // An entry the program has no use for must outlive the rewriting of the file.
    EXPECT_NE(saved.find("\"Unknown\"=\"kept\""), std::string::npos) << saved;

    // A reconnect reruns start-up: nothing reverts, in memory or on disk at the close.
    writeSettings("REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Vandrel]\r\n"
                  "\"Filter params\"=dword:00000000\r\n");
    // The file now says mask 0 and has no command line, so reading it again would undo both. The
    // values in memory have to win, and the close then writes them back over this file.
    v().lifecycle().formCreate();
    EXPECT_EQ(state().list.filterMask(), 4);
    EXPECT_EQ(state().settings.cmdLine, "+game b");
    EXPECT_FALSE(state().settings.colors);
    EXPECT_TRUE(setup.ctfBox->isChecked());
    close();
    EXPECT_NE(readSettings().find("\"Command Line\"=\"+game b\""), std::string::npos);
}

// The window's Wine is a stand-in winepath that maps Z:\ to the root once the test lets it: the
// window goes on meanwhile, and the OK finishes with the answer.
TEST_F(WindowFixture, WineIsAskedAtStartUpAndASlowAnswerHoldsNothingUp) {
    const std::filesystem::path winepath = dir / "winepath";
    // The script appends its second argument to winepath.asked, waits until winepath.go exists,
    // and then prints the path without its drive and with forward slashes: Z:\a\b gives /a/b. The
    // first file shows what was asked, the second lets the test choose when the answer comes.
    std::ofstream(winepath) << "#!/bin/sh\nprintf '%s\\n' \"$2\" >>\"$0.asked\"\n"
                               "while [ ! -e \"$0.go\" ]; do sleep 0.05; done\n"
                               "printf '%s\\n' \"${2#?:}\" | tr '\\\\' /\n";
    // The script can only be started as a program once it has the right to execute.
    std::filesystem::permissions(winepath, std::filesystem::perms::owner_all);
    // Set before open, because the first question goes out at start-up.
    options.winepath = winepath;
    std::filesystem::create_directories(dir / "game");
    std::ofstream(dir / "game" / "nfk.exe") << "MZ";
    // No file exists at the first path; only the second leads to one, so only the second can pass
    // OK.
    const QString started = zDrive(dir / "nfk.exe"), chosen = zDrive(dir / "game" / "nfk.exe");
    // The paths asked so far, one per line; before the script has run there is no file, and the
    // result is empty.
    const auto asked = [&] {
        std::ifstream in(dir / "winepath.asked");
        std::vector<QString> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(QString::fromStdString(line));
        return lines;
    };
    // The settings file doubles a text's backslashes.
    const auto inFile = [](QString path) {
        // path is a copy, so replace changes nothing for the caller.
        return path.replace(QStringLiteral("\\"), QStringLiteral("\\\\")).toStdString();
    };
    writeSettings("REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Vandrel]\r\n\"NFK Path\"=\"" +
                  inFile(started) + "\"\r\n");
    MainWindow& w = open();
    SetupDialog& setup = *control<SetupDialog>(w, "fmSetup");
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked().size() == 1; }, 20000));
    EXPECT_EQ(asked()[0], started); // before any launch or OK

    setup.show();
    setup.nfkPathEdit->setText(chosen);
    setup.okButton->click();
    // The chosen path is new to the program, so OK asks a second time. The first question is still
    // without an answer then, as winepath.go does not exist yet.
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked().size() == 2; }, 20000));
    bool ran = false;
    // A timer of 0 ms fires when the event loop next turns, so it runs only if the OK has not
    // blocked the window's thread.
    QTimer::singleShot(0, &w, [&] { ran = true; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return ran; })); // the window answers meanwhile
    EXPECT_TRUE(setup.isVisible());
    // Until the answer comes, the path from the settings file stays in force.
    EXPECT_EQ(state().settings.nfkPath, started.toStdString());

    // The file's existence is the signal, its content is not read; the script looks for it every
    // 0.05 seconds.
    std::ofstream(dir / "winepath.go") << "";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !setup.isVisible(); }, 20000));
    EXPECT_EQ(setup.result(), QDialog::Accepted);
    EXPECT_EQ(state().settings.nfkPath, chosen.toStdString());
    EXPECT_NE(readSettings().find(inFile(chosen)), std::string::npos);
}

TEST_F(WindowFixture, FilterBoxesRedrawTheListAtOnce) {
    MainWindow& w = open();
    showListing({serv("10.0.0.1", "dm2", "DM", "1/8"), serv("10.0.0.2", "dom1", "DOM", "3/8"),
                 serv("10.0.0.3", "dom2", "DOM", "2/8")});
    EXPECT_EQ(shownCaption(w), "NFK Vandrel - 3 servers / 6 players.");
    // Hiding both DOM servers takes 3 + 2 players out of the 6 and leaves the DM server with 1.
    control<SetupDialog>(w, "fmSetup")->domBox->click();
    EXPECT_EQ(shownCaption(w), "NFK Vandrel - 1 servers / 1 players.");
    control<SetupDialog>(w, "fmSetup")->domBox->click();
    EXPECT_EQ(shownCaption(w), "NFK Vandrel - 3 servers / 6 players.");
}

TEST_F(WindowFixture, HideEmptyAndHideFullAreCountedInTheCaptionAndKept) {
    MainWindow& w = open();
    SetupDialog& setup = *control<SetupDialog>(w, "fmSetup");
    // One server is empty, one full and two lie between, with 0 + 3 + 8 + 2 = 13 players. Hiding
    // the empty one lowers only the server count; hiding the full one takes 8 players away, and
    // the DOM filter another 2.
    showListing({serv("10.0.0.1", "dm2", "DM", "0/8"), serv("10.0.0.2", "dm3", "DM", "3/8"),
                 serv("10.0.0.3", "dm4", "DM", "8/8"), serv("10.0.0.4", "dom1", "DOM", "2/8")});
    EXPECT_EQ(shownCaption(w), "NFK Vandrel - 4 servers / 13 players.");
    setup.hideEmptyBox->click();
    EXPECT_EQ(shownCaption(w), "NFK Vandrel - 3 servers / 13 players.");
    setup.hideFullBox->click();
    EXPECT_EQ(shownCaption(w), "NFK Vandrel - 2 servers / 5 players.");
    setup.domBox->click();
    EXPECT_EQ(shownCaption(w), "NFK Vandrel - 1 servers / 3 players.");
    // The empty server returns and adds no players, while the other two filters stay in force.
    setup.hideEmptyBox->click();
    EXPECT_EQ(shownCaption(w), "NFK Vandrel - 2 servers / 3 players.");
    close();
    const std::string saved = readSettings();
    // An option at its default is left out of the file, so the box that was ticked and unticked
    // again has no entry.
    EXPECT_EQ(saved.find("Hide empty"), std::string::npos) << saved; // back to the default
    EXPECT_NE(saved.find("\"Hide full\"=dword:00000001\r\n"), std::string::npos) << saved;
}

TEST_F(SetupDialogTest, TheBoxesBesideTheOriginalsLoadAndActAtOnce) {
    // Both are set before create, so the dialog has to show them from its loading.
    state.list.setHideFull(true);
    state.playing.favouritesOnly = true;
    SetupDialog& d = create();
    EXPECT_EQ(list.draws, 1); // hide full, ticked by the loading
    EXPECT_FALSE(d.hideEmptyBox->isChecked());
    EXPECT_TRUE(d.hideFullBox->isChecked());
    EXPECT_FALSE(d.playingBox->isChecked());
    EXPECT_TRUE(d.playingFavouritesBox->isChecked());
    // The box keeps its tick while disabled, so the choice is still there when the notice is
    // turned on.
    EXPECT_FALSE(d.playingFavouritesBox->isEnabled()); // of no use while the notice is off

    d.hideEmptyBox->click();
    EXPECT_TRUE(state.list.hideEmpty());
    EXPECT_EQ(list.draws, 2);
    d.playingBox->click();
    EXPECT_TRUE(state.playing.on);
    EXPECT_TRUE(d.playingFavouritesBox->isEnabled());
    d.playingFavouritesBox->click();
    EXPECT_FALSE(state.playing.favouritesOnly);
    // The two notice boxes change no row of the list, so the count stays at 2.
    EXPECT_EQ(list.draws, 2);
}

// Only the off-line web script waits for "Save logs".
TEST_F(WindowFixture, ARefusedStartIsRetriedEvery90sWhateverSaveLogsSays) {
    // Runs once with "Save logs" off and once with it on; the retry must come out the same.
    for (bool logs : {false, true}) {
        SCOPED_TRACE(logs);
        // Seven zeros and the last digit make up the eight digits of the dword.
        writeSettings(std::string("REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Vandrel]\r\n") +
                      "\"Logs\"=dword:0000000" + (logs ? "1" : "0") + "\r\n");
        open();
        EXPECT_EQ(state().settings.logs, logs);
        // The connection fails in its own time, so the test waits for the link to report it before
        // looking at the timer.
        ASSERT_TRUE(QTest::qWaitFor([&] { return inside().link().reconnecting(); }, 20000));
        EXPECT_TRUE(inside().reconnectTimer().isActive());
        // The interval is in milliseconds: 90,000 are the 90 seconds.
        EXPECT_EQ(inside().reconnectTimer().interval(), 90000);
        // Ends this run, so that the next pass can write its own settings and go through start-up
        // from the beginning.
        program.reset();
    }
}

} // namespace
