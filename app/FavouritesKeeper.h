#pragma once
// The player's favourites: the list menu's "Favourite", the removal from Setup, and when each
// was last seen. A change of the favourites is saved at once; a sighting with the next save.
#include "app/WindowPorts.h"
#include "core/State.h"
#include "platform/ports/WallClock.h"
#include <functional>

namespace vandrel {

class FavouritesKeeper : public ListingObserver {
  public:
    struct Deps {
        State& state;
        ListPort& list;
        WallClock& clock;
        std::function<void()> save;
    };
    explicit FavouritesKeeper(Deps deps) : d_(std::move(deps)) {}

    // The menu's item: whether it acts on the selected row, and whether that row is one.
    bool selectedChoosable() const;
    bool selectedIsFavourite() const;
    // The selected row becomes one, or stops being one.
    void toggleSelected();
    void remove(const Favourite& favourite);
    // The listing's favourites were seen now.
    void listingComplete() override;

  private:
    void changed();

    Deps d_;
};

} // namespace vandrel
