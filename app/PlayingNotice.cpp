/*
 * Compares each completed listing with the one before, by address, and raises one notice for all
 * the servers that went from no players to some.
 */
#include "app/PlayingNotice.h"
#include "app/ScreenText.h"
#include "core/ColourCodes.h"

namespace vandrel {

bool PlayingNotice::told(const Server& serv) const {
    return state_.list.shows(serv) &&
           (!state_.playing.favouritesOnly || state_.favourites.contains(serv.ip));
}

void PlayingNotice::listingComplete() {
    // Off, it costs nothing; ticked, it tells from the second listing on.
    if (!state_.playing.on) {
        empty_.clear();
        return;
    }
    std::unordered_set<std::string> empty;
    // The insert stands before the test of first in the condition below, so later servers are
    // still counted once the first is found.
    std::unordered_set<std::string> started; // each address counted once
    const Server* first = nullptr;
    for (const Server& serv : state_.list.servs()) {
        if (noPlayers(serv)) {
            empty.insert(serv.ip);
        } else if (playerCount(serv) > 0 && empty_.contains(serv.ip) && told(serv) &&
                   started.insert(serv.ip).second && !first) {
            first = &serv;
        }
    }
    // Replaced even when nothing is told, as the next listing is compared with this one.
    empty_ = std::move(empty);
    if (!first) return;
    std::string text = webName(first->hostname) + " | " + first->map + " | " + first->load;
    // Three started addresses name the first and give %n as 2.
    if (started.size() > 1)
        text = portText(
            tr("%1 (and %n more)", nullptr, int(started.size() - 1)).arg(screenText(text)));
    notification_.playSound();
    notification_.balloon(portText(tr("People are playing")), text, kBalloonSeconds);
}

} // namespace vandrel
