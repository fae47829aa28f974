// Favourites through the window: the list menu's "Favourite", the mark on the row, the save at
// once, and Setup's page that lists them all and removes one.
#include "WindowFixture.h"
#include "app/FavouritesPage.h"
#include "app/ServerTable.h"
#include "app/SetupDialog.h"
#include "platform/qt/StoredColour.h"
#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>

using namespace vandrel;
using namespace vandrel::test;

namespace {

// The helpers look at a favourite from three sides: the popup menu on a row, the pixels of the
// drawn list and the tree on Setup's page. The arithmetic rests on rows 20 pixels high, the first
// starting at y = 0.
class Favourites : public WindowFixture {
  protected:
    // The menu on a row, as the list shows it: whether "Favourite" acts there and is ticked.
    std::pair<bool, bool> menuOn(int row) {
        MainWindow& w = *window;
        // The click lands in the middle of the row: row 1 covers y = 20 to 39 and is clicked at y
        // = 30.
        rightClick(w, QPoint(60, 20 * row + 10));
        auto* menu = control<QMenu>(w, "PopupMenu1");
        EXPECT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }));
        const QAction* item = control<QAction>(w, "favouriteAction");
        // Read while the menu is up: one action serves every row, so its state tells of the row
        // clicked last.
        const std::pair shown{item->isEnabled(), item->isChecked()};
        menu->close();
        return shown;
    }
    void favourite(int row) {
        // The right click comes first, as it picks the row the action works on. The action is then
        // triggered directly, not through the menu, so the menu has to be closed by hand.
        rightClick(*window, QPoint(60, 20 * row + 10));
        control<QAction>(*window, "favouriteAction")->trigger();
        control<QMenu>(*window, "PopupMenu1")->close();
    }
    // The rows whose hostname margin shows the mark.
    std::vector<int> marked() {
        QApplication::processEvents();
        const QImage& img = control<ListSurface>(*window, "imServs")->image();
        std::vector<int> rows;
        // One pixel is sampled per row, for row 1 the one at (2, 29). The loop runs down the whole
        // image, not just the listed servers, so a mark left below the last server is found too.
        for (int row = 0; row * 20 < img.height(); ++row)
            if (img.pixelColor(2, 20 * row + 9) == toQColor(kFavouriteMark)) rows.push_back(row);
        return rows;
    }
    std::vector<QStringList> setupPage() {
        FavouritesPage& page = *control<SetupDialog>(*window, "fmSetup")->favouritesPage;
        // Filling the page here rebuilds it from the present favourites without opening the
        // dialog. The last column is cut down to "never" or "seen", because a real time differs
        // from run to run.
        page.fill();
        std::vector<QStringList> rows;
        for (int i = 0; i < page.favouritesList->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = page.favouritesList->topLevelItem(i);
            rows.push_back(
                {item->text(0), item->text(1), item->text(2) == "never" ? "never" : "seen"});
        }
        return rows;
    }
};

TEST_F(Favourites, TheMenuMarksTheRowSavesAtOnceAndSetupListsAndRemovesIt) {
    MainWindow& w = open();
    EXPECT_EQ(control<QAction>(w, "favouriteAction")->text(), "Favourite");
    EXPECT_TRUE(control<QAction>(w, "favouriteAction")->isCheckable());
    const std::vector<Server> listing = {serv("10.0.0.1", "dm2"),
                                         serv("10.0.0.2", "dm3", "DM", "2/8", "^1Red^7Base"),
                                         serv("lan-host", "dm4")};
    showListing(listing);
    EXPECT_EQ(menuOn(1), std::pair(true, false));
    EXPECT_EQ(menuOn(2), std::pair(false, false)); // no dotted address to keep
    EXPECT_TRUE(marked().empty());

    favourite(1);
    EXPECT_EQ(marked(), std::vector<int>{1});
    EXPECT_EQ(menuOn(1), std::pair(true, true));
    // The file is read while the window is still open, so the entry can't have come from the save
    // at close.
    const std::string saved = readSettings();
    // An entry is the address, a time and the name. The time can't be foretold, so the text on
    // either side of it is looked for. The name keeps its colour codes in the file, while Setup's
    // page shows it as "RedBase".
    EXPECT_NE(saved.find("\"Favourites\"=\"10.0.0.2:10003 "), std::string::npos) << saved;
    EXPECT_NE(saved.find(" ^1Red^7Base;\""), std::string::npos) << saved;

    // Gone from the listing: no row, but Setup still lists it.
    showListing({listing[0]});
    EXPECT_EQ(state().list.shownServs().size(), 1u);
    EXPECT_TRUE(marked().empty());
    EXPECT_EQ(setupPage(), (std::vector<QStringList>{{"RedBase", "10.0.0.2:10003", "seen"}}));

    FavouritesPage& page = *control<SetupDialog>(w, "fmSetup")->favouritesPage;
    // The button works on the current item, so one must be chosen before the click.
    page.favouritesList->setCurrentItem(page.favouritesList->topLevelItem(0));
    page.removeButton->click();
    EXPECT_TRUE(setupPage().empty());
    EXPECT_NE(readSettings().find("\"Favourites\"=\"\""), std::string::npos);
    // The removed server is listed again: had the removal reached just the page, the mark would
    // come back here.
    showListing(listing);
    EXPECT_TRUE(marked().empty());

    // A second toggle takes it back as well.
    favourite(0);
    favourite(0);
    EXPECT_TRUE(marked().empty());
    EXPECT_TRUE(state().favourites.empty());
}

TEST_F(Favourites, AListingTellsWhenEachWasLastSeen) {
    // The file must be there before open(), as start-up loads it. The middle field is the time
    // last seen, and 0 shows as "never". One of the two will be listed below; the other shows that
    // the rest stay as they were.
    writeSettings("REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Vandrel]\r\n"
                  "\"Favourites\"=\"10.0.0.2:10003 0 old name;10.0.0.9:10003 0 elsewhere;\"\r\n");
    open();
    EXPECT_EQ(setupPage(), (std::vector<QStringList>{{"old name", "10.0.0.2:10003", "never"},
                                                     {"elsewhere", "10.0.0.9:10003", "never"}}));
    // Same address under another name: the favourite is matched by its address, and its stored
    // name gives way to the listed one.
    showListing({serv("10.0.0.2", "dm3", "DM", "2/8", "new name")});
    EXPECT_EQ(marked(), std::vector<int>{0});
    inside().view().listEnded();
    EXPECT_EQ(setupPage(), (std::vector<QStringList>{{"new name", "10.0.0.2:10003", "seen"},
                                                     {"elsewhere", "10.0.0.9:10003", "never"}}));
    close(); // the sighting is kept with the close's save
    // The new time is unknown, so the check is that the old entry with its 0 has gone.
    EXPECT_EQ(readSettings().find("10.0.0.2:10003 0 "), std::string::npos) << readSettings();
}

} // namespace
