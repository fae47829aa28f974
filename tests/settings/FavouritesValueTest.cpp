/*
 * Checks the text form of the favourites list in both directions: what formatFavourites writes,
 * parseFavourites must read back unchanged, and malformed entries are dropped without losing
 * readable ones.
 */
#include "settings/FavouritesValue.h"
#include <algorithm>
#include <gtest/gtest.h>

using namespace vandrel;

TEST(FavouritesValue, NamesOfAnyBytesComeBackAsTheyWere) {
    // Holds bytes 1 to 255, the separator and the percent sign among them; zero is covered by the
    // third favourite, whose explicit length keeps the text after the zero byte.
    std::string every;
    for (int c = 1; c < 256; ++c)
        every += char(c);
    const std::vector<Favourite> kept = {
        {"1.2.3.4", 10003, 1718000000, every},
        {"5.6.7.8", 65535, 0, ""},
        {"9.9.9.9", 1, 42, std::string("a\0b", 3)},
    };
    const std::string text = formatFavourites(kept);
    // One entry per favourite: no separator, line end or control byte inside a name.
    EXPECT_EQ(std::count(text.begin(), text.end(), ';'), 3);
    // Where char is signed, bytes from 0x80 up are negative and would count as control bytes
    // without the cast.
    EXPECT_TRUE(std::none_of(text.begin(), text.end(), [](char c) { return uint8_t(c) < 0x20; }));
    EXPECT_EQ(parseFavourites(text), kept);
    EXPECT_EQ(formatFavourites({{"1.2.3.4", 10003, 7, "^1Red 50%"}}),
              "1.2.3.4:10003 7 ^1Red 50%25;");
}

TEST(FavouritesValue, EntriesThatCannotBeReadAreLeftOut) {
    // Ports outside 1 to 65535 and times that are negative, missing or too large drop the entry,
    // whereas a broken escape in a name stays as written: "%4" is kept, "%41" becomes "A".
    const struct {
        const char* text;
        std::vector<Favourite> read;
    } cases[] = {
        {"", {}},
        {"1.2.3.4:10003 5 name", {{"1.2.3.4", 10003, 5, "name"}}}, // the last ";" may be missing
        {"1.2.3.4:10003 5", {{"1.2.3.4", 10003, 5, ""}}},
        {"1.2.3.4:10003 5 a b  c;", {{"1.2.3.4", 10003, 5, "a b  c"}}},
        {"1.2.3.4:10003 5 %4 %zz %41;", {{"1.2.3.4", 10003, 5, "%4 %zz A"}}},
        {"1.2.3.4:0 5 a;1.2.3.4:65536 5 a;1.2.3.4:x 5 a;1.2.3.4 5 a;", {}},
        {"host:10003 5 a;1.2.3.4\x01:10003 5 a;:10003 5 a;", {}},
        {"1.2.3.4:10003 -1 a;1.2.3.4:10003 a;1.2.3.4:10003  a;1.2.3.4:10003;", {}},
        {"1.2.3.4:10003 99999999999999999999 a;", {}},
        {";;garbage;5.6.7.8:1 2 ok;", {{"5.6.7.8", 1, 2, "ok"}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseFavourites(c.text), c.read) << c.text;
}
