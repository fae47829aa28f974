// "People are playing": at the end of each listing, the servers that had no players in the
// last one and have some now; one balloon, with the sound, naming the first and how many more.
#include "app/PlayingNotice.h"
#include "TableFixture.h"
#include "tests/support/ListRows.h"

using namespace vandrel;
using namespace vandrel::test;

namespace {

// Fields after calls have defaults because the table below fills them by position, so a case
// spells out only as far as the last field it changes. HiddenAsFull must write false and 0 to
// reach hideFull.
struct PlayingCase {
    const char* name;
    std::vector<std::vector<Server>> listings;
    std::vector<std::string> calls; // over all listings
    bool favouritesOnly = false;
    uint8_t filterMask = 0;
    bool hideFull = false;
};

const std::string kSound = "sound";
std::string balloon(const std::string& text) {
    return "People are playing: " + text + " (10 s)";
}

// Records of one server share the address and differ in load, so a change between two listings
// reads as players arriving, not as another server.
const Server emptyA = serv("1.1.1.1", "^1Al^7pha", "0/8");
const Server playingA = serv("1.1.1.1", "^1Al^7pha", "2/8");
const Server emptyB = serv("2.2.2.2", "Bravo", "0/4", -1, "ctf1", "CTF");
const Server playingB = serv("2.2.2.2", "Bravo", "1/4", -1, "ctf1", "CTF");
const Server fullB = serv("2.2.2.2", "Bravo", "4/4", -1, "ctf1", "CTF");
const Server emptyC = serv("3.3.3.3", "Charlie", "0/8");
const Server playingC = serv("3.3.3.3", "Charlie", "5/8");

// In FirstOfSeveralAndHowManyMore the order is that of the second listing: Alpha is still empty,
// Charlie comes before Bravo and is named, and Bravo is the 1 more. Mask 1 | 4 hides both DM and
// CTF, so neither start is announced.
const PlayingCase kCases[] = {
    {"ZeroToTwo", {{emptyA}, {playingA}}, {kSound, balloon("Alpha | dm2 | 2/8")}},
    {"FirstOfSeveralAndHowManyMore",
     {{emptyA, emptyB, emptyC}, {emptyA, playingC, playingB}},
     {kSound, balloon("Charlie | dm2 | 5/8 (and 1 more)")}},
    {"OncePerListingOnlyWhenItStarts",
     {{emptyA}, {playingA}, {playingA}, {emptyA}, {playingA}},
     {kSound, balloon("Alpha | dm2 | 2/8"), kSound, balloon("Alpha | dm2 | 2/8")}},
    {"TheFirstListingHasNothingToCompare", {{playingA}}, {}},
    {"NotInTheLastListing", {{emptyB}, {emptyB, playingA}}, {}},
    // The address counts once, however often the master lists it.
    {"ListedTwice",
     {{emptyA, emptyB}, {playingA, playingA, playingB}},
     {kSound, balloon("Alpha | dm2 | 2/8 (and 1 more)")}},
    {"FavouritesOnly",
     {{emptyA, emptyB}, {playingA, playingB}},
     {kSound, balloon("Bravo | ctf1 | 1/4")},
     true},
    {"HiddenByTheTypeFilter", {{emptyA, emptyB}, {playingA, playingB}}, {}, false, 1 | 4},
    {"HiddenAsFull",
     {{emptyA, emptyB}, {playingA, fullB}},
     {kSound, balloon("Alpha | dm2 | 2/8")},
     false,
     0,
     true},
};

void PrintTo(const PlayingCase& c, std::ostream* os) {
    *os << c.name;
}

class PlayingNoticeTest : public ::testing::TestWithParam<PlayingCase> {};

TEST_P(PlayingNoticeTest, OneBalloonPerListingForThoseThatStartedPlaying) {
    const PlayingCase& k = GetParam();
    State state;
    FakeNotification notification;
    // The notice is built before the settings are written, so the cases hold only if it looks them
    // up in state when a listing ends.
    PlayingNotice notice(state, notification);
    state.playing = {true, k.favouritesOnly};
    state.list.setFilterMask(k.filterMask);
    state.list.setHideFull(k.hideFull);
    // Bravo is a favourite in all cases, which must matter only where favouritesOnly is set.
    state.favourites.add(playingB, 1);
    for (const auto& listing : k.listings) {
        // The records have to be in place first, since listingComplete() compares what the list
        // holds at that moment with the listing before.
        setRecords(state.list, listing);
        notice.listingComplete();
    }
    EXPECT_EQ(notification.calls, k.calls);
}

INSTANTIATE_TEST_SUITE_P(Listings, PlayingNoticeTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PlayingNotice, UntickedItComparesNothing) {
    State state;
    FakeNotification notification;
    PlayingNotice notice(state, notification);
    setRecords(state.list, {emptyA});
    notice.listingComplete();
    setRecords(state.list, {playingA});
    notice.listingComplete();
    // Ticked now: the next listing is the first it compares with.
    state.playing.on = true;
    // Alpha went from 0 to 2 players while unticked. This listing only gives the notice a starting
    // point, so nothing may sound yet.
    setRecords(state.list, {emptyA});
    notice.listingComplete();
    EXPECT_TRUE(notification.calls.empty());
    setRecords(state.list, {playingA});
    notice.listingComplete();
    // One sound and one balloon over four listings: the rise seen while unticked is not announced
    // late.
    EXPECT_EQ(notification.calls, (std::vector<std::string>{kSound, balloon("Alpha | dm2 | 2/8")}));
}

} // namespace
