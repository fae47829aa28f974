#include "core/ServerList.h"
#include <cstdlib>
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
        l.FilterMask = c.mask;
        EXPECT_EQ(l.filterServ(c.type), c.shown) << c.type << " mask " << int(c.mask);
    }
}

TEST(ServerList, FilterServsCopiesShownRecordsInOrder) {
    ServerList l;
    l.Servs = {serv("a", "DM"), serv("b", "1"), serv("c", "CTF"), serv("d", "5"),
               serv("e", "PRAC")};
    l.FilterMask = 63;
    l.filterServs();
    ASSERT_EQ(l.ShownServs.size(), 2u);
    EXPECT_EQ(l.ShownServs[0].ip, "b");
    EXPECT_EQ(l.ShownServs[1].ip, "d");
    EXPECT_EQ(l.Servs.size(), 5u);

    // The rows are copies: later changes of Servs reach them only at the next rebuild.
    l.Servs[1].ping = 42;
    EXPECT_EQ(l.ShownServs[0].ping, -1);
    l.FilterMask = 0;
    l.filterServs();
    EXPECT_EQ(l.ShownServs, l.Servs);

    l.FilterMask = 63;
    l.Servs = {serv("a", "DM")};
    l.filterServs();
    EXPECT_TRUE(l.ShownServs.empty());
    EXPECT_EQ(playerTotal(l.ShownServs), 0);
}

TEST(ServerList, LookupsFindTheLastRecordWithTheAddress) {
    ServerList l;
    EXPECT_EQ(l.shownRowOf("1.1.1.1"), -1);
    EXPECT_EQ(l.servIndexOf("1.1.1.1"), -1);

    l.Servs = {serv("0.0.0.0"), serv("1.1.1.1"),      serv("2.2.2.2", "CTF"), serv("3.3.3.3"),
               serv("4.4.4.4"), serv("2.2.2.2", "1"), serv("6.6.6.6")};
    l.FilterMask = 4; // hides the first 2.2.2.2
    l.filterServs();
    EXPECT_EQ(l.servIndexOf("2.2.2.2"), 5);
    EXPECT_EQ(l.shownRowOf("2.2.2.2"), 4);
    l.FilterMask = 0;
    l.filterServs();
    EXPECT_EQ(l.shownRowOf("2.2.2.2"), 5);
    // Whole text, byte for byte.
    EXPECT_EQ(l.servIndexOf("2.2.2."), -1);
    EXPECT_EQ(l.servIndexOf("2.2.2.2 "), -1);
    EXPECT_EQ(l.servIndexOf(""), -1);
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
// arriving, ping answers, sorts, filter changes, new listings, rows set from outside.
TEST(ServerList, RowsKeptUpAsTheListChangesAreWhatARebuildGives) {
    const char* types[] = {"DM", "TDM", "CTF", "DOM", "1"};
    const auto rebuilt = [](const ServerList& l) {
        std::vector<Server> rows;
        for (const Server& s : l.Servs)
            if (l.filterServ(s.type)) rows.push_back(s);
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
            const ServRows& servs = l.Servs;
            if (op < 55) {
                l.Servs.push_back(
                    serv(ip, types[std::rand() % 5], std::to_string(std::rand() % 9) + "/8"));
            } else if (op < 70 && !servs.empty()) {
                const int32_t i = l.servIndexOf(servs[size_t(std::rand()) % servs.size()].ip);
                l.setPing(size_t(i), std::rand() % 999);
            } else if (op < 80) {
                // An address's answer, for each of its records.
                const int32_t ping = std::rand() % 999;
                ASSERT_EQ(l.setPingOf(ip, ping), lastIndex(servs.rows(), ip));
                for (const Server& s : servs)
                    if (s.ip == ip) ASSERT_EQ(s.ping, ping);
            } else if (op < 84) {
                std::vector<Server>& all = l.Servs; // as a sort takes it
                if (all.size() > 1) std::swap(all.front(), all.back());
            } else if (op < 88) {
                l.FilterMask = uint8_t(std::rand() % 64);
            } else if (op < 91) {
                l.Servs.clear();
            } else if (op < 93) {
                l.ShownServs = {serv("10.9.9.9")}; // set from outside
            } else if (op < 95 && !servs.empty()) {
                l.Servs[0].ip = ip; // changed through a non-const element
            }
            if (std::rand() % 3 == 0) continue; // changes pile up between redraws
            l.filterServs();
            const std::vector<Server> expected = rebuilt(l);
            ASSERT_EQ(l.ShownServs.rows(), expected) << "step " << step;
            EXPECT_EQ(l.shownPlayers(), playerTotal(expected));
            EXPECT_EQ(l.shownRowOf(ip), lastIndex(expected, ip));
            EXPECT_EQ(l.servIndexOf(ip), lastIndex(servs.rows(), ip));
        }
    }
}

TEST(ServerList, ShownRowsKeepTheLastRedrawUntilTheNext) {
    ServerList l;
    l.Servs = {serv("10.0.0.1"), serv("10.0.0.2")};
    l.filterServs();
    l.setPing(1, 42);
    l.Servs.push_back(serv("10.0.0.3"));
    EXPECT_EQ(l.ShownServs.size(), 2u);
    EXPECT_EQ(l.ShownServs[1].ping, -1);
    l.filterServs();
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
