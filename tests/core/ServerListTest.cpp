#include "core/ServerList.h"
#include <cstdlib>
#include <gtest/gtest.h>
#include <utility>

using namespace vandrel;

namespace {
TServ serv(const std::string& ip, const std::string& type = "DM", const std::string& load = "1/8") {
    TServ s;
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
        l.FilterMask = c.mask;
        EXPECT_EQ(l.filterServ(c.type), c.shown) << c.type << " mask " << int(c.mask);
    }
}

TEST(ServerList, FilterServsCopiesShownRecordsInOrder) {
    ServerList l;
    l.Servs = {serv("a", "DM"), serv("b", "1"), serv("c", "CTF"), serv("d", "5"),
               serv("e", "PRAC")};
    l.FilterMask = 63;
    l.FilterServs();
    ASSERT_EQ(l.ShownServs.size(), 2u);
    EXPECT_EQ(l.ShownServs[0].ip, "b");
    EXPECT_EQ(l.ShownServs[1].ip, "d");
    EXPECT_EQ(l.Servs.size(), 5u);

    // The rows are copies: later changes of Servs reach them only at the next rebuild.
    l.Servs[1].ping = 42;
    EXPECT_EQ(l.ShownServs[0].ping, -1);
    l.FilterMask = 0;
    l.FilterServs();
    EXPECT_EQ(l.ShownServs, l.Servs);

    l.FilterMask = 63;
    l.Servs = {serv("a", "DM")};
    l.FilterServs();
    EXPECT_TRUE(l.ShownServs.empty());
    EXPECT_EQ(PlayerTotal(l.ShownServs), 0);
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
        const TServ s = serv("a", "DM", c.load);
        EXPECT_EQ(noPlayers(s), c.empty);
        EXPECT_EQ(full(s), c.full);
        ServerList l;
        EXPECT_TRUE(l.shows(s));
        l.hideEmpty = true;
        EXPECT_EQ(l.shows(s), !c.empty);
        l.hideEmpty = false;
        l.hideFull = true;
        EXPECT_EQ(l.shows(s), !c.full);
        l.FilterMask = 1;
        l.hideFull = false;
        EXPECT_FALSE(l.shows(s)); // the type filter still holds
    }
}

TEST(ServerList, LookupsFindTheLastRecordWithTheAddress) {
    ServerList l;
    EXPECT_EQ(l.ip2serv("1.1.1.1"), -1);
    EXPECT_EQ(l.ip2servEx("1.1.1.1"), -1);

    l.Servs = {serv("0.0.0.0"), serv("1.1.1.1"),      serv("2.2.2.2", "CTF"), serv("3.3.3.3"),
               serv("4.4.4.4"), serv("2.2.2.2", "1"), serv("6.6.6.6")};
    l.FilterMask = 4; // hides the first 2.2.2.2
    l.FilterServs();
    EXPECT_EQ(l.ip2servEx("2.2.2.2"), 5);
    EXPECT_EQ(l.ip2serv("2.2.2.2"), 4);
    l.FilterMask = 0;
    l.FilterServs();
    EXPECT_EQ(l.ip2serv("2.2.2.2"), 5);
    // Whole text, byte for byte.
    EXPECT_EQ(l.ip2servEx("2.2.2."), -1);
    EXPECT_EQ(l.ip2servEx("2.2.2.2 "), -1);
    EXPECT_EQ(l.ip2servEx(""), -1);
}

TEST(ServerList, SelectionIsCheckedAgainstTheShownRows) {
    ServerList l;
    EXPECT_FALSE(l.hasSelection());
    l.ShownServs = {serv("a"), serv("b")};
    l.SelIndex = 1;
    ASSERT_TRUE(l.hasSelection());
    EXPECT_EQ(l.selected().ip, "b");
    l.SelIndex = 2;
    EXPECT_FALSE(l.hasSelection());
    l.SelIndex = -1;
    EXPECT_FALSE(l.hasSelection());
    l.SelIndex = -5;
    EXPECT_FALSE(l.hasSelection());
}

TEST(ServerList, PlayerTotalCountsTheFirstLoadCharacter) {
    EXPECT_EQ(PlayerTotal({}), 0);
    EXPECT_EQ(PlayerTotal({serv("a", "DM", "2/8"), serv("b", "DM", "0/4"), serv("c", "DM", "5/6")}),
              7);
    // Not a digit: its code minus 48 all the same.
    EXPECT_EQ(PlayerTotal({serv("a", "DM", " /8")}), -16);
    EXPECT_EQ(PlayerTotal({serv("a", "DM", "/")}), -1);
    EXPECT_EQ(PlayerTotal({serv("a", "DM", "\xFF/8")}), 255 - 48);
}

TEST(ServerList, SwapExchangesWholeRecords) {
    TServ a = serv("a", "DM", "1/2");
    a.ping = 5;
    TServ b = serv("b", "CTF", "3/4");
    const TServ a0 = a, b0 = b;
    swapServs(a, b);
    EXPECT_EQ(a, b0);
    EXPECT_EQ(b, a0);
    swapServs(a, a);
    EXPECT_EQ(a, b0);
}

// The shown rows, the lookups and the player total kept up as the lists change must be what a
// rebuild from scratch gives, after any mix of the changes the program makes: records
// arriving, ping answers, sorts, filter changes, new listings, rows set from outside.
TEST(ServerList, RowsKeptUpAsTheListChangesAreWhatARebuildGives) {
    const char* types[] = {"DM", "TDM", "CTF", "DOM", "1"};
    const auto rebuilt = [](const ServerList& l) {
        std::vector<TServ> rows;
        for (const TServ& s : l.Servs)
            if (l.shows(s)) rows.push_back(s);
        return rows;
    };
    const auto lastIndex = [](const std::vector<TServ>& rows, const std::string& ip) {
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
            const ServRows& servs = l.Servs;
            if (op < 55) {
                l.Servs.push_back(
                    serv(ip, types[std::rand() % 5], std::to_string(std::rand() % 9) + "/8"));
            } else if (op < 70 && !servs.empty()) {
                const int32_t i = l.ip2servEx(servs[size_t(std::rand()) % servs.size()].ip);
                l.setPing(size_t(i), std::rand() % 999);
            } else if (op < 80) {
                // An address's answer, for each of its records.
                const int32_t ping = std::rand() % 999;
                ASSERT_EQ(l.setPingOf(ip, ping), lastIndex(servs.rows(), ip));
                for (const TServ& s : servs)
                    if (s.ip == ip) ASSERT_EQ(s.ping, ping);
            } else if (op < 84) {
                std::vector<TServ>& all = l.Servs; // as a sort takes it
                if (all.size() > 1) std::swap(all.front(), all.back());
            } else if (op < 86) {
                l.FilterMask = uint8_t(std::rand() % 64);
            } else if (op < 88) {
                l.hideEmpty = std::rand() % 2;
                l.hideFull = std::rand() % 2;
            } else if (op < 91) {
                l.Servs.clear();
            } else if (op < 93) {
                l.ShownServs = {serv("10.9.9.9")}; // set from outside
            } else if (op < 95 && !servs.empty()) {
                l.Servs[0].ip = ip; // changed through a non-const element
            }
            if (std::rand() % 3 == 0) continue; // changes pile up between redraws
            l.FilterServs();
            const std::vector<TServ> expected = rebuilt(l);
            ASSERT_EQ(l.ShownServs.rows(), expected) << "step " << step;
            EXPECT_EQ(l.shownPlayers(), PlayerTotal(expected));
            EXPECT_EQ(l.ip2serv(ip), lastIndex(expected, ip));
            EXPECT_EQ(l.ip2servEx(ip), lastIndex(servs.rows(), ip));
        }
    }
}

TEST(ServerList, ShownRowsKeepTheLastRedrawUntilTheNext) {
    ServerList l;
    l.Servs = {serv("10.0.0.1"), serv("10.0.0.2")};
    l.FilterServs();
    l.setPing(1, 42);
    l.Servs.push_back(serv("10.0.0.3"));
    EXPECT_EQ(l.ShownServs.size(), 2u);
    EXPECT_EQ(l.ShownServs[1].ping, -1);
    l.FilterServs();
    EXPECT_EQ(l.ShownServs.size(), 3u);
    EXPECT_EQ(l.ShownServs[1].ping, 42);
}

TEST(ServerList, AllPingedFollowsPingsAndANewListing) {
    ServerList l;
    AllPinged allPinged;
    EXPECT_TRUE(allPinged(l.Servs)); // nothing waits
    l.Servs = {serv("10.0.0.1"), serv("10.0.0.2")};
    EXPECT_FALSE(allPinged(l.Servs));
    l.setPing(1, 20); // out of order
    EXPECT_FALSE(allPinged(l.Servs));
    l.setPing(0, 30);
    EXPECT_TRUE(allPinged(l.Servs));
    l.Servs.push_back(serv("10.0.0.3"));
    EXPECT_FALSE(allPinged(l.Servs));
    l.Servs.clear(); // a new listing
    l.Servs.push_back(serv("10.0.0.1"));
    EXPECT_FALSE(allPinged(l.Servs));
}
