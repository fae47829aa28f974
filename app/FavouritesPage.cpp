/*
 * Shows the favourites as rows in the same order as the collection, so a row number is also an
 * index into it. The rows are copies: fill() rebuilds them when the page is shown and after each
 * removal. Removing goes through the keeper, which changes the collection that this page only
 * reads.
 */
#include "app/FavouritesPage.h"
#include "app/FavouritesKeeper.h"
#include "app/ScreenText.h"
#include "core/ColourCodes.h"
#include <QDateTime>
#include <QHeaderView>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <algorithm>

namespace vandrel {

namespace {
constexpr int kMargin = 3, kButtonWidth = 75, kButtonHeight = 25;

QString lastSeenText(int64_t seconds) {
    // Zero or a negative time stands for a favourite that has not been seen, and must not be shown
    // as a date around 1970.
    if (seconds <= 0) return FavouritesPage::tr("never");
    return QLocale().toString(QDateTime::fromSecsSinceEpoch(seconds), QLocale::ShortFormat);
}
} // namespace

FavouritesPage::FavouritesPage(const Favourites& favourites, FavouritesKeeper& keeper)
    : favourites_(favourites), keeper_(keeper) {
    favouritesList = new QTreeWidget(this);
    favouritesList->setRootIsDecorated(false);
    favouritesList->setHeaderLabels({tr("Server"), tr("Address"), tr("Last seen")});
    favouritesList->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    removeButton = new QPushButton(tr("Remove"), this);
    removeButton->setEnabled(false);
    connect(favouritesList, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { removeButton->setEnabled(item != nullptr); });
    connect(removeButton, &QPushButton::clicked, this, &FavouritesPage::removeClick);
}

void FavouritesPage::fill() {
    // Taken before clear() destroys the items; -1 when no row is current.
    const int current = favouritesList->indexOfTopLevelItem(favouritesList->currentItem());
    favouritesList->clear();
    for (const Favourite& f : favourites_.all()) {
        const QString address = screenText(f.address) + ':' + QString::number(f.port);
        favouritesList->addTopLevelItem(new QTreeWidgetItem(
            {screenText(stripColourCodes(f.name)), address, lastSeenText(f.lastSeen)}));
    }
    const int rows = favouritesList->topLevelItemCount();
    // After a removal the selection stays at the same position, or moves to the new last row. With
    // row 4 of five removed, four remain and min(4, 3) selects row 3.
    if (rows > 0 && current >= 0)
        favouritesList->setCurrentItem(favouritesList->topLevelItem(std::min(current, rows - 1)));
    removeButton->setEnabled(favouritesList->currentItem() != nullptr);
}

void FavouritesPage::removeClick() {
    const int row = favouritesList->indexOfTopLevelItem(favouritesList->currentItem());
    // The collection may have shrunk since the rows were built, so the row is checked against its
    // present size before it is used as an index.
    if (row < 0 || size_t(row) >= favourites_.all().size()) return;
    keeper_.remove(favourites_.all()[size_t(row)]);
    fill();
}

void FavouritesPage::showEvent(QShowEvent* event) {
    // The favourites can also change from the list's menu, so rows left from an earlier showing
    // may be out of date.
    fill();
    QWidget::showEvent(event);
}

void FavouritesPage::resizeEvent(QResizeEvent* event) {
    const int buttonTop = height() - kMargin - kButtonHeight;
    // Leaves one margin between list and button. At a height of 200 the button starts at 172 and
    // the list, 166 high from 3, ends at 169.
    favouritesList->setGeometry(kMargin, kMargin, width() - 2 * kMargin, buttonTop - 2 * kMargin);
    removeButton->setGeometry(width() - kMargin - kButtonWidth, buttonTop, kButtonWidth,
                              kButtonHeight);
    QWidget::resizeEvent(event);
}

} // namespace vandrel
