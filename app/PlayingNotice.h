#pragma once
// "People are playing": a server that had no players in the last listing has some in this
// one. Once per listing, with the sound, naming the first such server and how many more, when
// Setup's box says so (for favourites only, if the player chose that). The servers are compared
// while the box is ticked.
#include "app/TablePorts.h"
#include "app/WindowPorts.h"
#include "core/State.h"
#include <QCoreApplication>
#include <string>
#include <unordered_set>

namespace vandrel {

class PlayingNotice : public ListingObserver {
    Q_DECLARE_TR_FUNCTIONS(vandrel::PlayingNotice)

  public:
    static constexpr int kBalloonSeconds = 10;
    PlayingNotice(const State& state, NotificationPort& notification)
        : state_(state), notification_(notification) {}
    void listingComplete() override;

  private:
    // Whether people starting to play there is told: a server the list shows, a favourite if
    // only those are told.
    bool told(const Server& serv) const;

    const State& state_;
    NotificationPort& notification_;
    std::unordered_set<std::string> empty_; // the last listing's servers without players
};

} // namespace vandrel
