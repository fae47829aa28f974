/*
 * Checks the conversion between CP1251 bytes and UTF-8 both ways, and the display form of control
 * bytes. Fixed pairs pin single characters, and a pass over all 256 byte values shows that no two
 * share a character and that the round trip loses nothing. Foreign or malformed UTF-8 must turn
 * into question marks.
 */
#include "core/Cp1251.h"
#include <cstdio>
#include <gtest/gtest.h>
#include <set>

using namespace vandrel;

TEST(Cp1251, KnownCharactersMapBothWays) {
    struct Case {
        unsigned char byte;
        const char* utf8;
    };
    const Case cases[] = {
        {'A', "A"},       {'^', "^"},       {0xC0, "\u0410"},   {0xFF, "\u044F"}, {0xA8, "\u0401"},
        {0xB8, "\u0451"}, {0xB9, "\u2116"}, {0x88, "\u20AC"},   {0x80, "\u0402"}, {0xA0, "\u00A0"},
        {0x96, "\u2013"}, {0xBF, "\u0457"}, {0x98, "\xC2\x98"}, // unassigned: kept as U+0098
    };
    for (const auto& c : cases) {
        const std::string byte(1, char(c.byte));
        EXPECT_EQ(cp1251ToUtf8(byte), c.utf8) << int(c.byte);
        EXPECT_EQ(utf8ToCp1251(c.utf8), byte) << int(c.byte);
    }
}

TEST(Cp1251, EveryByteRoundTripsToItsOwnCharacter) {
    std::string all;
    std::set<char16_t> seen;
    for (int b = 0; b < 256; ++b) {
        all += char(b);
        seen.insert(cp1251Char(uint8_t(b)));
    }
    EXPECT_EQ(seen.size(), 256u);
    EXPECT_EQ(utf8ToCp1251(cp1251ToUtf8(all)), all);
}

TEST(Cp1251, TextOutsideTheCodePageBecomesQuestionMarks) {
    struct Case {
        std::string utf8, bytes;
    };
    // A well-formed sequence costs one mark however long it is, and so does a surrogate. In the
    // overlong cases every byte costs its own mark. A broken sequence does not swallow the
    // ordinary character after it: \xD0\x41 keeps its A.
    const Case cases[] = {
        {"\u00E9t\u00E9", "?t?"}, // not in the code page
        {"\U0001F600x", "?x"},    // four-byte sequence
        {"\xC1\x9E", "??"},       // overlong '^'
        {"\xE0\x80\x8D", "???"},  // overlong CR
        {"\xED\xA0\x80", "?"},    // a surrogate
        {"a\xD0", "a?"},          // cut off
        {"\x80z", "?z"},          // stray continuation byte
        {"\xD0\x41", "?A"},       // continuation missing
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(utf8ToCp1251(c.utf8), c.bytes) << ::testing::PrintToString(c.utf8);
}

// A byte is shown as an escape exactly when its character is a Unicode control (Cc).
TEST(Cp1251, ControlsShownAreExactlyTheControlCharacters) {
    for (int b = 0; b < 256; ++b) {
        const char16_t c = cp1251Char(uint8_t(b));
        // The character decides, not the byte: 0x88 is the euro sign and shows as itself, while
        // 0x98 maps to U+0098 and is escaped.
        const bool control = c < 0x20 || (c >= 0x7F && c <= 0x9F);
        // Room for a backslash, x, two digits and the closing NUL.
        char escape[5];
        std::snprintf(escape, sizeof escape, "\\x%02X", b);
        EXPECT_EQ(showControls(std::string(1, char(b))), control ? escape : std::string(1, char(b)))
            << b;
    }
    // The length is passed because the NUL after the a would end the text. A typed-out \x1B and
    // the real byte look alike in the result.
    EXPECT_EQ(showControls(std::string("a\0\\x1B\x1b[31m\r\n", 13)),
              "a\\x00\\x1B\\x1B[31m\\x0D\\x0A");
}
