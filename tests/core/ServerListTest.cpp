#include "core/ServerList.h"
#include <gtest/gtest.h>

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
    a.pingSent = 77;
    TServ b = serv("b", "CTF", "3/4");
    const TServ a0 = a, b0 = b;
    swapServs(a, b);
    EXPECT_EQ(a, b0);
    EXPECT_EQ(b, a0);
    swapServs(a, a);
    EXPECT_EQ(a, b0);
}
