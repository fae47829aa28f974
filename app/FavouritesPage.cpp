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
    if (seconds <= 0) return FavouritesPage::tr("never");
    return QLocale().toString(QDateTime::fromSecsSinceEpoch(seconds), QLocale::ShortFormat);
}
} // namespace

FavouritesPage::FavouritesPage(const Favourites& favourites, FavouritesKeeper& keeper)
    : favourites_(favourites), keeper_(keeper) {
    lvFavourites = new QTreeWidget(this);
    lvFavourites->setObjectName("lvFavourites");
    lvFavourites->setRootIsDecorated(false);
    lvFavourites->setHeaderLabels({tr("Server"), tr("Address"), tr("Last seen")});
    lvFavourites->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    bbRemove = new QPushButton(tr("Remove"), this);
    bbRemove->setObjectName("bbRemove");
    bbRemove->setEnabled(false);
    connect(lvFavourites, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { bbRemove->setEnabled(item != nullptr); });
    connect(bbRemove, &QPushButton::clicked, this, &FavouritesPage::bbRemoveClick);
}

void FavouritesPage::fill() {
    const int current = lvFavourites->indexOfTopLevelItem(lvFavourites->currentItem());
    lvFavourites->clear();
    for (const Favourite& f : favourites_.all()) {
        const QString address = screenText(f.address) + ':' + QString::number(f.port);
        lvFavourites->addTopLevelItem(
            new QTreeWidgetItem({screenText(cleanstr(f.name)), address, lastSeenText(f.lastSeen)}));
    }
    const int rows = lvFavourites->topLevelItemCount();
    if (rows > 0 && current >= 0)
        lvFavourites->setCurrentItem(lvFavourites->topLevelItem(std::min(current, rows - 1)));
    bbRemove->setEnabled(lvFavourites->currentItem() != nullptr);
}

void FavouritesPage::bbRemoveClick() {
    const int row = lvFavourites->indexOfTopLevelItem(lvFavourites->currentItem());
    if (row < 0 || size_t(row) >= favourites_.all().size()) return;
    keeper_.remove(favourites_.all()[size_t(row)]);
    fill();
}

void FavouritesPage::showEvent(QShowEvent* event) {
    fill();
    QWidget::showEvent(event);
}

void FavouritesPage::resizeEvent(QResizeEvent* event) {
    const int buttonTop = height() - kMargin - kButtonHeight;
    lvFavourites->setGeometry(kMargin, kMargin, width() - 2 * kMargin, buttonTop - 2 * kMargin);
    bbRemove->setGeometry(width() - kMargin - kButtonWidth, buttonTop, kButtonWidth, kButtonHeight);
    QWidget::resizeEvent(event);
}

} // namespace vandrel
