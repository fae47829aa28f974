/*
 * Answers whether the selected server is or can be a favourite, and carries out changes to the
 * favourites in the shared State. Additions and removals end in changed(), which saves and
 * redraws; sightings from a completed listing only update the favourites in memory.
 */
#include "app/FavouritesKeeper.h"

namespace vandrel {

bool FavouritesKeeper::selectedChoosable() const {
    const ServerList& list = d_.state.list;
    return list.hasSelection() && (d_.state.favourites.contains(list.selected().ip) ||
                                   d_.state.favourites.canAdd(list.selected().ip));
}

bool FavouritesKeeper::selectedIsFavourite() const {
    const ServerList& list = d_.state.list;
    return list.hasSelection() && d_.state.favourites.contains(list.selected().ip);
}

void FavouritesKeeper::toggleSelected() {
    if (!selectedChoosable()) return;
    Favourites& favourites = d_.state.favourites;
    const Server& serv = d_.state.list.selected();
    // The check above let through only an address that is already a favourite or one that can be
    // added, so the other branch needs no further test.
    if (favourites.contains(serv.ip))
        favourites.remove(serv.ip, favourites.gamePort());
    else
        favourites.add(serv, int64_t(d_.clock.now()));
    changed();
}

void FavouritesKeeper::remove(const Favourite& favourite) {
    // A copy: the favourite may be the one erased.
    const Favourite gone = favourite;
    // Nothing is saved or redrawn when no such favourite was found.
    if (d_.state.favourites.remove(gone.address, gone.port)) changed();
}

void FavouritesKeeper::listingComplete() {
    Favourites& favourites = d_.state.favourites;
    if (favourites.empty()) return;
    // One clock reading serves the whole listing, so its servers share the same time.
    const int64_t now = int64_t(d_.clock.now());
    for (const Server& serv : d_.state.list.servs())
        favourites.saw(serv, now);
}

void FavouritesKeeper::changed() {
    // The save function is optional; an empty one would throw if called.
    if (d_.save) d_.save();
    d_.list.drawServs();
}

} // namespace vandrel
