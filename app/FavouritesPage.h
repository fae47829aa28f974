#pragma once
// Setup's "Favourites": every favourite, shown in the listing or not, with when it was last
// seen, and the removal of one.
#include "core/Favourites.h"
#include <QWidget>

class QPushButton;
class QTreeWidget;

namespace vandrel {

class FavouritesKeeper;

class FavouritesPage : public QWidget {
    Q_OBJECT
  public:
    FavouritesPage(const Favourites& favourites, FavouritesKeeper& keeper);

    QTreeWidget* favouritesList;
    QPushButton* removeButton;

    // The list as the favourites are now, the same row selected where it still is.
    void fill();

  protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void removeClick();

    const Favourites& favourites_;
    FavouritesKeeper& keeper_;
};

} // namespace vandrel
