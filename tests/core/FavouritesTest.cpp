/*
 * Drives a list of favourite servers through adding, refreshing, removing and loading a stored
 * list. An entry is identified by its address together with a game port. Adds, lookups and
 * sightings go by the port last given to setGamePort, 10003 until then, while remove is told the
 * port, so a setGamePort call decides which entry the calls after it reach.
 */
#include "core/Favourites.h"
#include <gtest/gtest.h>

using namespace vandrel;

namespace {
Server serv(const std::string& ip, const std::string& hostname = "host") {
    Server s;
    s.ip = ip;
    s.hostname = hostname;
    return s;
}
} // namespace

TEST(Favourites, KeptByAddressOnTheGamePortAndSeenUnderTheirLastName) {
    Favourites f;
    EXPECT_TRUE(f.canAdd("10.0.0.1"));
    const uint64_t v0 = f.version();
    ASSERT_TRUE(f.add(serv("10.0.0.1", "^1Red"), 100));
    EXPECT_NE(f.version(), v0);
    EXPECT_TRUE(f.contains("10.0.0.1"));
    EXPECT_FALSE(f.canAdd("10.0.0.1"));
    EXPECT_EQ(f.all(), (std::vector<Favourite>{{"10.0.0.1", 10003, 100, "^1Red"}}));

    // The same address on another game port is another server.
    f.setGamePort(23003);
    EXPECT_FALSE(f.contains("10.0.0.1"));
    ASSERT_TRUE(f.add(serv("10.0.0.1", "lab"), 200));
    f.setGamePort(10003);

    const uint64_t v1 = f.version();
    f.saw(serv("10.0.0.1", "^2Green"), 300);
    f.saw(serv("10.0.0.2", "other"), 300); // none: nothing kept
    EXPECT_EQ(f.version(), v1);            // the marks stay as they are
    EXPECT_EQ(f.all()[0], (Favourite{"10.0.0.1", 10003, 300, "^2Green"}));
    EXPECT_EQ(f.all()[1], (Favourite{"10.0.0.1", 23003, 200, "lab"}));

    EXPECT_FALSE(f.remove("10.0.0.1", 1));
    EXPECT_TRUE(f.remove("10.0.0.1", 10003));
    EXPECT_FALSE(f.contains("10.0.0.1"));
    EXPECT_EQ(f.all(), (std::vector<Favourite>{{"10.0.0.1", 23003, 200, "lab"}}));
    EXPECT_TRUE(f.remove("10.0.0.1", 23003));
    EXPECT_TRUE(f.empty());
}

TEST(Favourites, OnlyDottedAddressesAndNoMoreThanTheBound) {
    Favourites f;
    for (const char* ip : {"", "host", "1.2.3", "1.2.3.256", "1.2.3.4 ", "1.2.3.4:5"})
        EXPECT_FALSE(f.add(serv(ip), 1)) << ip;
    ASSERT_TRUE(f.add(serv("1.2.3.4", std::string(5000, 'n')), 1));
    EXPECT_EQ(f.all()[0].name.size(), Favourites::kMaxName);
    for (size_t i = 1; i < Favourites::kMax; ++i)
        ASSERT_TRUE(
            f.add(serv("10.0." + std::to_string(i / 256) + "." + std::to_string(i % 256)), 1));
    EXPECT_FALSE(f.canAdd("10.9.9.9"));
    EXPECT_FALSE(f.add(serv("10.9.9.9"), 1));
    EXPECT_EQ(f.all().size(), Favourites::kMax);
}

TEST(Favourites, AFilesListLeavesOutBadAndRepeatedEntries) {
    Favourites f;
    f.add(serv("9.9.9.9"), 1); // replaced
    std::vector<Favourite> stored = {{"1.1.1.1", 10003, 50, "old"},
                                     {"not an address", 10003, 60, "x"},
                                     {"2.2.2.2", 10003, 70, std::string(300, 'n')},
                                     {"1.1.1.1", 10003, 80, "newer"},
                                     {"1.1.1.1", 10003, 10, "older"}};
    for (int i = 0; i < 1200; ++i)
        stored.push_back(
            {"10.1." + std::to_string(i / 256) + "." + std::to_string(i % 256), 1, 0, ""});
    f.assign(stored);
    ASSERT_EQ(f.all().size(), Favourites::kMax);
    EXPECT_FALSE(f.contains("9.9.9.9"));
    // Of the three entries for this address the one with the latest time, 80, wins, though it is
    // neither first nor last in the list, and it takes the place of the first.
    EXPECT_EQ(f.all()[0], (Favourite{"1.1.1.1", 10003, 80, "newer"}));
    EXPECT_EQ(f.all()[1].name.size(), Favourites::kMaxName);
    // Two of the five entries above are kept, which leaves 998 places of 1000. The last goes to i
    // = 997: 997 / 256 = 3 and 997 % 256 = 229.
    EXPECT_EQ(f.all().back().address, "10.1.3.229"); // the 998th of the rest
}
