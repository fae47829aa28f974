/*
 * Checks the text comparison, the sort by column and the header clicks that choose its direction.
 * sortByColumn orders a plain vector in place, while sortSectionClick updates the marks of the
 * columns and sorts a ServerList, whose records are read back through servs(). The orders expected
 * for equal keys are those of a selection sort that exchanges records, so a stable sort would fail
 * here.
 */
#include "core/Sorting.h"
#include "tests/support/ListRows.h"
#include <gtest/gtest.h>

using namespace vandrel;

namespace {
Server withPing(int32_t ping, const std::string& id = "") {
    Server s;
    s.ping = ping;
    s.ip = id;
    return s;
}
std::vector<int32_t> pings(const std::vector<Server>& s) {
    std::vector<int32_t> out;
    for (const auto& r : s)
        out.push_back(r.ping);
    return out;
}
std::vector<std::string> ips(const std::vector<Server>& s) {
    std::vector<std::string> out;
    for (const auto& r : s)
        out.push_back(r.ip);
    return out;
}
} // namespace

TEST(Sorting, LongerTextsSortAfterShorterOnes) {
    struct Case {
        std::string a, b;
        bool after;
    };
    const Case cases[] = {
        {"b", "a", true},      {"a", "b", false},
        {"a", "a", false},     {"", "", false},
        {"a", "", true},       {"", "a", false},
        {"aa", "z", true},     {"DM", "CTF", false},
        {"PRAC", "TDM", true}, {"10.0.0.1", "9.9.9.9", true},
        {"^1ab", "abc", true}, {"dm2", "ra1", false},
        {"ra1", "dm2", true},  {"ab2", "ab1", true},
        {"\xE0", "z", true}, // unsigned bytes
        {"3/8", "3/4", true},  {"2/8", "3/4", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sortsAfter(c.a, c.b), c.after) << c.a << " vs " << c.b;
}

TEST(Sorting, ZeroIsAMeasuredPingAndUnmeasuredRowsComeFirstAscending) {
    using Pings = std::vector<int32_t>;
    struct Case {
        Pings before, ascending, descending;
    };
    // An unmeasured ping is -1 and compares as a plain number, so such rows lead when ascending
    // and trail when descending.
    const Case cases[] = {
        {{5, 0, 3}, {0, 3, 5}, {5, 3, 0}},
        {{0, 5, 3}, {0, 3, 5}, {5, 3, 0}},
        {{3, 5, 0}, {0, 3, 5}, {5, 3, 0}},
        {{0, -1, 0, 2}, {-1, 0, 0, 2}, {2, 0, 0, -1}},
        {{-1, -1, 0}, {-1, -1, 0}, {0, -1, -1}},
        {{40, -1, 7, -1, 999}, {-1, -1, 7, 40, 999}, {999, 40, 7, -1, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.before));
        std::vector<Server> up;
        for (int32_t p : c.before)
            up.push_back(withPing(p));
        // Copied before the first sort, so that both directions start from the same order.
        std::vector<Server> down = up;
        sortByColumn(up, Column::Ping, false);
        EXPECT_EQ(pings(up), c.ascending);
        sortByColumn(down, Column::Ping, true);
        EXPECT_EQ(pings(down), c.descending);
    }
}

TEST(Sorting, EqualKeysAreTakenInCurrentOrderButNotKeptInIt) {
    // Pass 0 takes c; the exchange moves a behind b.
    std::vector<Server> s{withPing(9, "a"), withPing(9, "b"), withPing(1, "c")};
    sortByColumn(s, Column::Ping, false);
    EXPECT_EQ(ips(s), (std::vector<std::string>{"c", "b", "a"}));
    // Among equal keys the earlier record wins a pass.
    s = {withPing(1, "a"), withPing(9, "b"), withPing(1, "c")};
    // Records a and c tie at 1, so pass 0 leaves a in place; pass 1 then exchanges b with c.
    sortByColumn(s, Column::Ping, false);
    EXPECT_EQ(ips(s), (std::vector<std::string>{"a", "c", "b"}));
    std::vector<Server> none;
    sortByColumn(none, Column::Hostname, false);
    EXPECT_TRUE(none.empty());
}

TEST(Sorting, EachColumnSortsItsFieldBothWays) {
    std::vector<Server> base;
    const char* rows[][5] = {
        // ip, hostname, map, type, load
        {"10.0.0.1", "^1ab", "dm6", "DM", "3/8"},    {"9.9.9.9", "abc", "ra1", "PRAC", "0/4"},
        {"1.2.3.4", "zz", "dm2", "CTF", "8/8"},      {"127.0.0.1", "Bravo", "x", "RAIL", "2/8"},
        {"5.5.5.5", "abd", "longmap", "TDM", "3/4"},
    };
    for (const auto& r : rows) {
        Server s;
        s.ip = r[0];
        s.hostname = r[1];
        s.map = r[2];
        s.type = r[3];
        s.load = r[4];
        base.push_back(s);
    }
    // In the order of the Column values, since k is also the section clicked below. Ping is left
    // out: it is not a string.
    std::string Server::*fields[] = {&Server::hostname, &Server::map, &Server::type, &Server::load,
                                     &Server::ip};
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        const auto f = fields[k];
        // Fresh marks for each column make the first click ascending and the second descending.
        SortStates state{};
        ServerList list = test::listOf(base);
        const ServRows& s = list.servs();
        sortSectionClick(state, k, list);
        ASSERT_EQ(s.size(), base.size());
        // Only neighbours in the wrong order fail, so equal keys may stand either way round.
        for (size_t i = 1; i < s.size(); ++i)
            EXPECT_FALSE(sortsAfter(s[i - 1].*f, s[i].*f));
        sortSectionClick(state, k, list);
        for (size_t i = 1; i < s.size(); ++i)
            EXPECT_FALSE(sortsAfter(s[i].*f, s[i - 1].*f));
    }
    std::vector<Server> s = base;
    sortByColumn(s, Column::Hostname, false);
    // By length: "zz" has 2 characters, "abc" and "abd" 3, "^1ab" 4 and "Bravo" 5.
    EXPECT_EQ(s[0].hostname, "zz");
    EXPECT_EQ(s[1].hostname, "abc");
    EXPECT_EQ(s[2].hostname, "abd");
    EXPECT_EQ(s[3].hostname, "^1ab"); // codes count in the length
    EXPECT_EQ(s[4].hostname, "Bravo");
}

TEST(Sorting, ClicksAlternateOnAColumnAndRestartOnAnother) {
    SortStates state{};
    ServerList s = test::listOf({withPing(-1), withPing(20), withPing(10)});
    sortSectionClick(state, 5, s);
    // A mark of 1 stands for ascending, 2 for descending and 0 for a column the list was not last
    // sorted by.
    EXPECT_EQ(state, (SortStates{0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(pings(s.servs().rows()), (std::vector<int32_t>{-1, 10, 20}));
    sortSectionClick(state, 5, s);
    EXPECT_EQ(state, (SortStates{0, 0, 0, 0, 0, 2}));
    EXPECT_EQ(pings(s.servs().rows()), (std::vector<int32_t>{20, 10, -1}));
    sortSectionClick(state, 5, s);
    EXPECT_EQ(state, (SortStates{0, 0, 0, 0, 0, 1}));
    // Clicking another column clears the ping mark, so a later return to ping would start
    // ascending again.
    sortSectionClick(state, 1, s);
    EXPECT_EQ(state, (SortStates{0, 1, 0, 0, 0, 0}));
    // After start-up's hostname mark, the first hostname click sorts descending.
    state = SortStates{1, 0, 0, 0, 0, 0};
    sortSectionClick(state, 0, s);
    EXPECT_EQ(state, (SortStates{2, 0, 0, 0, 0, 0}));
    // Sections run from 0 to 5, so 6 and -1 name no column and have to leave the marks as they
    // are.
    sortSectionClick(state, 6, s);
    sortSectionClick(state, -1, s);
    EXPECT_EQ(state, (SortStates{2, 0, 0, 0, 0, 0}));
}
