#include "core/ServerList.h"
#include "tests/support/ListRows.h"
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <utility>

using namespace vandrel;

namespace {
Server serv(const std::string& ip, const std::string& type = "DM",
            const std::string& load = "1/8") {
    Server s;
    s.ip = ip;
    s.type = type;
    s.load = load;
    s.hostname = "host " + ip;
    s.map = "dm2";
    return s;
}
} // namespace

TEST(ServerList, FilterHidesExactlyTheTypesWhoseBitIsSet) {
    struct Case {
        const char* type;
        uint8_t mask;
        bool shown;
    };
    const Case cases[] = {
        {"DM", 0, true},   {"DM", 1, false},    {"DM", 2, true},     {"TDM", 2, false},
        {"CTF", 4, false}, {"RAIL", 8, false},  {"PRAC", 16, false}, {"DOM", 32, false},
        {"DOM", 31, true}, {"TDM", 63, false},  {"1", 63, true},     {"5", 255, true},
        {"", 255, true},   {"dm", 1, true},     {"DM ", 1, true},    {"D", 1, true},
        {"DM", 64, true},  {"RAIL", 128, true}, {"CTF", 0xC0, true},
    };
    for (const auto& c : cases) {
        ServerList l;
        l.setFilterMask(c.mask);
        EXPECT_EQ(l.filterServ(c.type), c.shown) << c.type << " mask " << int(c.mask);
    }
}

TEST(ServerList, CatchUpCopiesShownRecordsInOrder) {
    ServerList l = test::listOf(
        {serv("a", "DM"), serv("b", "1"), serv("c", "CTF"), serv("d", "5"), serv("e", "PRAC")});
    l.setFilterMask(63);
    l.catchUp(false);
    const ServRows& shown = l.shownServs();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].ip, "b");
    EXPECT_EQ(shown[1].ip, "d");
    EXPECT_EQ(l.servs().size(), 5u);

    // The rows are copies: later changes of the records reach them only at the next catch-up.
    l.setPing(1, 42);
    EXPECT_EQ(shown[0].ping, -1);
    l.setFilterMask(0);
    l.catchUp(false);
    EXPECT_EQ(shown, l.servs());

    l.setFilterMask(63);
    test::setRecords(l, {serv("a", "DM")});
    l.catchUp(false);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(playerTotal(shown.rows()), 0);
}

TEST(ServerList, HideEmptyAndHideFullGoByTheLoadAsItsColoursDo) {
    struct Case {
        const char* load;
        bool empty, full;
    };
    // "0/0" is drawn as empty, never as full; a load the framer never gives is neither.
    const Case cases[] = {{"0/8", true, false},  {"8/8", false, true}, {"0/0", true, false},
                          {"3/8", false, false}, {"9/9", false, true}, {"", false, false},
                          {"5", false, false},   {"4/", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.load);
        const Server s = serv("a", "DM", c.load);
        EXPECT_EQ(noPlayers(s), c.empty);
        EXPECT_EQ(full(s), c.full);
        ServerList l;
        EXPECT_TRUE(l.shows(s));
        l.setHideEmpty(true);
        EXPECT_EQ(l.shows(s), !c.empty);
        l.setHideEmpty(false);
        l.setHideFull(true);
        EXPECT_EQ(l.shows(s), !c.full);
        l.setFilterMask(1);
        l.setHideFull(false);
        EXPECT_FALSE(l.shows(s)); // the type filter still holds
    }
}

TEST(ServerList, LookupsFindTheLastRecordWithTheAddress) {
    ServerList l;
    EXPECT_EQ(l.shownRowOf("1.1.1.1"), -1);
    EXPECT_EQ(l.servIndexOf("1.1.1.1"), -1);

    test::setRecords(l, {serv("0.0.0.0"), serv("1.1.1.1"), serv("2.2.2.2", "CTF"), serv("3.3.3.3"),
                         serv("4.4.4.4"), serv("2.2.2.2", "1"), serv("6.6.6.6")});
    l.setFilterMask(4); // hides the first 2.2.2.2
    l.catchUp(false);
    EXPECT_EQ(l.servIndexOf("2.2.2.2"), 5);
    EXPECT_EQ(l.shownRowOf("2.2.2.2"), 4);
    l.setFilterMask(0);
    l.catchUp(false);
    EXPECT_EQ(l.shownRowOf("2.2.2.2"), 5);
    // Whole text, byte for byte.
    EXPECT_EQ(l.servIndexOf("2.2.2."), -1);
    EXPECT_EQ(l.servIndexOf("2.2.2.2 "), -1);
    EXPECT_EQ(l.servIndexOf(""), -1);
}

TEST(ServerList, SelectionIsCheckedAgainstTheShownRows) {
    ServerList l;
    EXPECT_FALSE(l.hasSelection());
    test::showRecords(l, {serv("a"), serv("b")});
    l.select(1);
    ASSERT_TRUE(l.hasSelection());
    EXPECT_EQ(l.selected().ip, "b");
    EXPECT_EQ(l.selAddress(), "b");
    // A row that is not shown selects nothing and keeps the address to follow.
    for (int32_t row : {2, -1, -5}) {
        l.select(row);
        EXPECT_FALSE(l.hasSelection()) << row;
        EXPECT_EQ(l.selAddress(), "b") << row;
    }
    l.select(0);
    l.deselect();
    EXPECT_EQ(l.selIndex(), -1);
    EXPECT_EQ(l.selAddress(), "a");
}

// While a listing arrives the selection keeps its row; between listings it goes back to the row
// of its address, or to the first; with no row shown nothing is selected.
TEST(ServerList, CatchUpBetweenListingsFollowsTheSelectedAddress) {
    ServerList l;
    test::showRecords(l, {serv("a"), serv("b"), serv("c")});
    l.select(1);
    test::setRecords(l, {serv("c"), serv("x")});
    l.catchUp(false);
    EXPECT_EQ(l.selIndex(), 1); // still its row: the listing is under way
    l.append(serv("b"));
    l.catchUp(true);
    EXPECT_EQ(l.selIndex(), 2);
    test::setRecords(l, {serv("y")});
    l.catchUp(true);
    EXPECT_EQ(l.selIndex(), 0); // the address is gone: the first row
    EXPECT_EQ(l.selAddress(), "b");
    l.clear();
    l.catchUp(false);
    EXPECT_EQ(l.selIndex(), -1);
    test::setRecords(l, {serv("b"), serv("z")});
    l.setFilterMask(1); // every row hidden
    l.catchUp(true);
    EXPECT_EQ(l.selIndex(), -1);
}

TEST(ServerList, PlayerTotalCountsTheFirstLoadCharacter) {
    EXPECT_EQ(playerTotal({}), 0);
    EXPECT_EQ(playerTotal({serv("a", "DM", "2/8"), serv("b", "DM", "0/4"), serv("c", "DM", "5/6")}),
              7);
    // Not a digit: its code minus 48 all the same.
    EXPECT_EQ(playerTotal({serv("a", "DM", " /8")}), -16);
    EXPECT_EQ(playerTotal({serv("a", "DM", "/")}), -1);
    EXPECT_EQ(playerTotal({serv("a", "DM", "\xFF/8")}), 255 - 48);
}

TEST(ServerList, SwapExchangesWholeRecords) {
    Server a = serv("a", "DM", "1/2");
    a.ping = 5;
    Server b = serv("b", "CTF", "3/4");
    const Server a0 = a, b0 = b;
    swapServs(a, b);
    EXPECT_EQ(a, b0);
    EXPECT_EQ(b, a0);
    swapServs(a, a);
    EXPECT_EQ(a, b0);
}

// The shown rows, the lookups and the player total kept up as the lists change must be what a
// rebuild from scratch gives, after any mix of the changes the program makes: records
// arriving, ping answers, sorts, filter changes, new listings; and the selection as the catch-up
// leaves it.
TEST(ServerList, RowsKeptUpAsTheListChangesAreWhatARebuildGives) {
    const char* types[] = {"DM", "TDM", "CTF", "DOM", "1"};
    const auto rebuilt = [](const ServerList& l) {
        std::vector<Server> rows;
        for (const Server& s : l.servs())
            if (l.shows(s)) rows.push_back(s);
        return rows;
    };
    const auto lastIndex = [](const std::vector<Server>& rows, const std::string& ip) {
        int32_t found = -1;
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].ip == ip) found = int32_t(i);
        return found;
    };
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        std::srand(seed);
        ServerList l;
        for (int step = 0; step < 300; ++step) {
            const int op = std::rand() % 100;
            // Few addresses, so that the same one comes twice.
            const std::string ip = "10.0.0." + std::to_string(std::rand() % 40);
            const ServRows& servs = l.servs();
            if (op < 55) {
                l.append(serv(ip, types[std::rand() % 5], std::to_string(std::rand() % 9) + "/8"));
            } else if (op < 70 && !servs.empty()) {
                const int32_t i = l.servIndexOf(servs[size_t(std::rand()) % servs.size()].ip);
                l.setPing(size_t(i), std::rand() % 999);
            } else if (op < 80) {
                // An address's answer, for each of its records.
                const int32_t ping = std::rand() % 999;
                ASSERT_EQ(l.setPingOf(ip, ping), lastIndex(servs.rows(), ip));
                for (const Server& s : servs)
                    ASSERT_TRUE(s.ip != ip || s.ping == ping) << ip;
            } else if (op < 86) {
                l.sort(Column(std::rand() % kSections), std::rand() % 2 == 0);
            } else if (op < 88) {
                l.setHideEmpty(std::rand() % 2);
                l.setHideFull(std::rand() % 2);
            } else if (op < 91) {
                l.setFilterMask(uint8_t(std::rand() % 64));
            } else if (op < 95) {
                l.clear();
            } else {
                l.select(std::rand() % 12 - 1);
            }
            if (std::rand() % 3 == 0) continue; // changes pile up between redraws
            const bool betweenListings = std::rand() % 2 == 0;
            const int32_t selected = l.selIndex();
            l.catchUp(betweenListings);
            const std::vector<Server> expected = rebuilt(l);
            ASSERT_EQ(l.shownServs().rows(), expected) << "step " << step;
            const int32_t followed = std::max(lastIndex(expected, l.selAddress()), 0);
            EXPECT_EQ(l.selIndex(), expected.empty() ? -1 : betweenListings ? followed : selected);
            EXPECT_EQ(l.shownPlayers(), playerTotal(expected));
            EXPECT_EQ(l.shownRowOf(ip), lastIndex(expected, ip));
            EXPECT_EQ(l.servIndexOf(ip), lastIndex(servs.rows(), ip));
        }
    }
}

TEST(ServerList, ShownRowsKeepTheLastRedrawUntilTheNext) {
    ServerList l;
    test::showRecords(l, {serv("10.0.0.1"), serv("10.0.0.2")});
    const ServRows& shown = l.shownServs();
    l.setPing(1, 42);
    l.append(serv("10.0.0.3"));
    EXPECT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].ping, -1);
    l.catchUp(false);
    EXPECT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[1].ping, 42);
}

// A listing's records and pings are taken over one by one: the shown rows stay the same rows
// (their readers need not start again) until a sort, a new filter or a new listing.
TEST(ServerList, OnlyOtherChangesRebuildTheShownRows) {
    ServerList l;
    test::showRecords(l, {serv("10.0.0.1"), serv("10.0.0.2", "CTF")});
    const auto epoch = [&l] { return l.shownServs().epoch(); };
    uint64_t seen = epoch();
    l.append(serv("10.0.0.3"));
    l.setPingOf("10.0.0.1", 30);
    l.select(1);
    l.catchUp(true);
    EXPECT_EQ(epoch(), seen);
    const std::function<void()> rebuilds[] = {
        [&] { l.sort(Column::Ip, true); },
        [&] { l.setFilterMask(4); },
        [&] { test::setRecords(l, {serv("10.0.0.4")}); },
    };
    for (const auto& change : rebuilds) {
        change();
        l.catchUp(false);
        EXPECT_NE(epoch(), seen);
        seen = epoch();
    }
}

TEST(ServerList, AllPingedFollowsPingsAndANewListing) {
    ServerList l;
    AllPinged allPinged;
    EXPECT_TRUE(allPinged(l.servs())); // nothing waits
    test::setRecords(l, {serv("10.0.0.1"), serv("10.0.0.2")});
    EXPECT_FALSE(allPinged(l.servs()));
    l.setPing(1, 20); // out of order
    EXPECT_FALSE(allPinged(l.servs()));
    l.setPing(0, 30);
    EXPECT_TRUE(allPinged(l.servs()));
    l.append(serv("10.0.0.3"));
    EXPECT_FALSE(allPinged(l.servs()));
    l.clear(); // a new listing
    l.append(serv("10.0.0.1"));
    EXPECT_FALSE(allPinged(l.servs()));
}
