/*
 * Checks the reading and writing of registry export text for the single key kKey. parseRegFile
 * gives the key's values, or nothing when its section is absent; readRegFile also tells through
 * whole whether everything in the file was taken in; formatRegFile writes REGEDIT4 text that must
 * read back as the same values. A table fixes how single lines are read, and later tests compare
 * the encodings, the exact output and round trips, ending with random texts. Strings are held as
 * CP1251 bytes whatever encoding the file has.
 */
#include "settings/RegFile.h"
#include <gtest/gtest.h>
#include <random>

using namespace vandrel;
using namespace std::string_literals;

namespace {
constexpr std::string_view kKey = "HKEY_CURRENT_USER\\Software\\Vandrel";
// The header and the section line, after which a case adds just its value lines.
const std::string kHead = "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Vandrel]\n";
using Bytes = std::vector<uint8_t>;

struct ReadCase {
    const char* label;
    // The C++ escapes come off first: the four backslashes after C: in the first case are two in
    // the file, which the format reads as one.
    std::string text;
    std::optional<RegData> x; // what value "x" reads as
};

// A string is unescaped only if its backslashes all fit. In C:\NFK\nfk.exe the \N is no escape, so
// the \n after it stays two characters as well, while a\r\nb\\c gives a real line end and one
// backslash. Type numbers in hex(N) are hexadecimal, so hex(b) is type 11; hex(1) becomes a string
// that ends at its NUL, and the other types keep their raw bytes. Of several lines with one name
// the last readable one counts.
const ReadCase kReadCases[] = {
    {"string", kHead + "\"x\"=\"C:\\\\Games\\\\nfk.exe\"\n", std::string("C:\\Games\\nfk.exe")},
    {"string CRLF", "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Vandrel]\r\n\"x\"=\"a b\"\r\n",
     std::string("a b")},
    {"escaped quote", kHead + "\"x\"=\"say \\\"hi\\\"\"\n", std::string("say \"hi\"")},
    {"single backslashes kept", kHead + "\"x\"=\"C:\\Games\\n\"\n", std::string("C:\\Games\\n")},
    {"cp1251 bytes", kHead + "\"x\"=\"\xcf\xf0\xe8\xe2\xe5\xf2\"\n",
     std::string("\xcf\xf0\xe8\xe2\xe5\xf2")},
    {"NUL ends a string", kHead + "\"x\"=\"ab\0cd\"\n"s, std::string("ab")},
    {"blanks around =", kHead + "\"x\" = \"a\"  \n", std::string("a")},
    {"empty string", kHead + "\"x\"=\"\"\n", std::string()},
    {"no closing quote", kHead + "\"x\"=\"abc\n", std::nullopt},
    {"escaped last quote", kHead + "\"x\"=\"abc\\\"\n", std::nullopt},
    {"no quotes on the name", kHead + "x=\"abc\"\n", std::nullopt},
    {"junk after the string", kHead + "\"x\"=\"a\" b\n", std::nullopt},
    {"no =", kHead + "\"x\" \"a\"\n", std::nullopt},
    {"dword", kHead + "\"x\"=dword:0000000a\n", uint32_t(10)},
    {"dword upper case", kHead + "\"x\"=DWORD:FFFFFFFF\n", uint32_t(0xFFFFFFFF)},
    {"dword short", kHead + "\"x\"=dword:1ff\n", uint32_t(511)},
    {"dword 9 digits", kHead + "\"x\"=dword:00000000a\n", std::nullopt},
    {"dword garbage", kHead + "\"x\"=dword:12z4\n", std::nullopt},
    {"dword empty", kHead + "\"x\"=dword:\n", std::nullopt},
    {"dword negative", kHead + "\"x\"=dword:-1\n", std::nullopt},
    {"hex", kHead + "\"x\"=hex:a6,00,58\n", Bytes{0xa6, 0x00, 0x58}},
    {"hex empty", kHead + "\"x\"=hex:\n", Bytes{}},
    {"hex blanks and case", kHead + "\"x\"=hex: A6 , 0,58\n", Bytes{0xa6, 0x00, 0x58}},
    {"hex continued", kHead + "\"x\"=hex:a6,00,\\\n  58,00,\\\n  2a\n",
     Bytes{0xa6, 0, 0x58, 0, 0x2a}},
    {"hex continued CRLF", kHead + "\"x\"=hex:a6,00,\\\r\n  58\r\n", Bytes{0xa6, 0, 0x58}},
    {"hex continued at the end", kHead + "\"x\"=hex:a6,00,\\\n", std::nullopt},
    {"empty hex continued at the end", kHead + "\"x\"=hex:\\\n", std::nullopt},
    {"hex cut in its last line", kHead + "\"x\"=hex:a6,\\\n  00", std::nullopt},
    {"hex trailing comma", kHead + "\"x\"=hex:a6,00,\n", std::nullopt},
    {"hex empty byte", kHead + "\"x\"=hex:a6,,00\n", std::nullopt},
    {"hex three digits", kHead + "\"x\"=hex:a6,100\n", std::nullopt},
    {"hex garbage", kHead + "\"x\"=hex:a6,zz\n", std::nullopt},
    {"hex(1) is a string", kHead + "\"x\"=hex(1):61,0a,62,00\n", std::string("a\nb")},
    {"hex(2) kept as it is", kHead + "\"x\"=hex(2):61,00\n", RegOther{2, {0x61, 0}}},
    {"hex(b) kept", kHead + "\"x\"=hex(b):01,02,03,04,05,06,07,08\n",
     RegOther{11, {1, 2, 3, 4, 5, 6, 7, 8}}},
    {"hex(0) empty kept", kHead + "\"x\"=hex(0):\n", RegOther{0, {}}},
    {"hex(N) continued", kHead + "\"x\"=hex(7):61,00,\\\n  00\n", RegOther{7, {0x61, 0, 0}}},
    {"hex(N) bad type", kHead + "\"x\"=hex(12345678z):00\n", std::nullopt},
    {"hex(N) no close", kHead + "\"x\"=hex(2:00\n", std::nullopt},
    {"escapes of Wine", kHead + "\"x\"=\"a\\r\\nb\\\\c\"\n", std::string("a\r\nb\\c")},
    {"escaped NUL ends it", kHead + "\"x\"=\"a\\0b\"\n", std::string("a")},
    {"lone backslash: hand-written", kHead + "\"x\"=\"C:\\NFK\\nfk.exe\"\n",
     std::string("C:\\NFK\\nfk.exe")},
    {"deletion is not read", kHead + "\"x\"=-\n", std::nullopt},
    {"unknown type", kHead + "\"x\"=qword:1\n", std::nullopt},
    {"last one wins", kHead + "\"x\"=\"a\"\n\"x\"=dword:2\n", uint32_t(2)},
    {"names ignore case", kHead + "\"x\"=\"a\"\n\"X\"=\"b\"\n", std::string("b")},
    {"unreadable duplicate ignored", kHead + "\"x\"=\"a\"\n\"x\"=dword:zz\n", std::string("a")},
    {"other key", kHead + "[HKEY_CURRENT_USER\\Software\\Other]\n\"x\"=\"o\"\n", std::nullopt},
    {"sub key", kHead + "\"x\"=\"a\"\n[HKEY_CURRENT_USER\\Software\\Vandrel\\Sub]\n\"x\"=\"b\"\n",
     std::string("a")},
    {"key again", kHead + "[A]\n\"x\"=\"o\"\n[HKEY_CURRENT_USER\\Software\\Vandrel]\n\"x\"=\"b\"\n",
     std::string("b")},
    {"unreadable key line keeps the section", kHead + "[broken\n\"x\"=\"a\"\n", std::string("a")},
    {"key name case", "[hkey_current_user\\software\\VANDREL]\n\"x\"=\"a\"\n", std::string("a")},
    {"value before any key", "\"x\"=\"a\"\n[HKEY_CURRENT_USER\\Software\\Vandrel]\n", std::nullopt},
    {"binary junk around", kHead + "\0\xff\x01\"\\=\n\"x\"=dword:1\n\xfe\0\n"s, uint32_t(1)},
};

// GoogleTest finds this function through the argument's type and then shows the label instead of
// dumping the object's bytes.
void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.label;
}

class RegFileRead : public ::testing::TestWithParam<ReadCase> {};

// The key itself is present in every case, so a line that cannot be read costs its own value and
// not the whole result.
TEST_P(RegFileRead, ReadsValueX) {
    const ReadCase& c = GetParam();
    auto values = parseRegFile(c.text, kKey);
    ASSERT_TRUE(values.has_value());
    // find gives null for a value that is absent and for one whose line was unreadable; the caller
    // cannot tell these apart here.
    const RegData* x = values->find("x");
    if (!c.x) {
        EXPECT_EQ(x, nullptr);
    } else {
        ASSERT_NE(x, nullptr);
        EXPECT_EQ(*x, *c.x);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RegFileRead, ::testing::ValuesIn(kReadCases), [](const auto& info) {
    // Test names may hold only letters, digits and underscores, so "hex(1) is a string" becomes
    // hex_1__is_a_string. Names must be unique, so two labels may not differ in punctuation alone.
    std::string name;
    // The cast keeps a char above 7F from reaching isalnum as a negative number, which it does not
    // accept.
    for (char ch : std::string(info.param.label))
        name += std::isalnum(uint8_t(ch)) ? ch : '_';
    return name;
});

// One key in the three forms regedit writes; each must read as the same values.
std::string utf16le(std::u16string_view text) {
    // The byte order mark, then the low byte of each unit first: U+0418 is written as 18 04.
    std::string bytes = "\xff\xfe";
    for (char16_t c : text)
        bytes += {char(c & 0xff), char(c >> 8)};
    return bytes;
}

// In this form the typed text in hex(1), hex(2) and hex(7) is UTF-16 too, two bytes for each
// character and for each closing NUL, while plain hex and hex(b) hold bytes that must not be
// converted. In Multi the bytes 1e,04 are U+041E, which is CE in CP1251.
const std::u16string kVersion5 =
    u"Windows Registry Editor Version 5.00\r\n\r\n"
    u"[HKEY_CURRENT_USER\\Software\\Vandrel]\r\n"
    u"\"NFK Path\"=\"C:\\\\\u0418\u0433\u0440\u044b \u2116\\\\nfk.exe\"\r\n"
    u"\"Command Line\"=\"+a\\r\\n\\\"b\\\"\"\r\n"
    u"\"Exp\"=hex(2):25,00,50,00,41,00,54,00,48,00,25,00,00,00\r\n"
    u"\"Multi\"=hex(7):61,00,00,00,1e,04,00,00,00,00\r\n"
    u"\"Two\"=hex(1):61,00,0d,00,0a,00,62,00,00,00\r\n"
    u"\"Q\"=hex(b):01,02,03,04,05,06,07,08\r\n"
    u"\"Sections\"=hex:a6,00,58,00,\\\r\n  2a,00\r\n"
    u"\"Colors\"=dword:00000001\r\n"
    u"@=\"\u6f22\"\r\n"
    u"\r\n";

// Encodes each 16-bit unit by itself, which is enough for kVersion5; a surrogate pair would come
// out wrong.
std::string utf8(std::u16string_view text) {
    std::string out;
    for (char16_t c : text) {
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            // U+0418 becomes D0 98.
            out += {char(0xc0 | c >> 6), char(0x80 | (c & 0x3f))};
        } else {
            // U+2116 becomes E2 84 96.
            out += {char(0xe0 | c >> 12), char(0x80 | (c >> 6 & 0x3f)), char(0x80 | (c & 0x3f))};
        }
    }
    return out;
}

TEST(RegFile, ReadsTheThreeFormsRegeditWrites) {
    // The same values with one byte for each character: C8 E3 F0 FB are the four Cyrillic letters
    // of the path and B9 is U+2116. The typed text in hex is shorter for the same reason, with 14
    // bytes of Exp shrinking to 7.
    const std::string regedit4 = "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Vandrel]\r\n"
                                 "\"NFK Path\"=\"C:\\\\\xc8\xe3\xf0\xfb \xb9\\\\nfk.exe\"\r\n"
                                 "\"Command Line\"=\"+a\\r\\n\\\"b\\\"\"\r\n"
                                 "\"Exp\"=hex(2):25,50,41,54,48,25,00\r\n"
                                 "\"Multi\"=hex(7):61,00,ce,00,00\r\n"
                                 "\"Two\"=hex(1):61,0d,0a,62,00\r\n"
                                 "\"Q\"=hex(b):01,02,03,04,05,06,07,08\r\n"
                                 "\"Sections\"=hex:a6,00,58,00,2a,00\r\n"
                                 "\"Colors\"=dword:00000001\r\n"
                                 "@=\"?\"\r\n";
    const std::pair<const char*, std::string> forms[] = {
        {"REGEDIT4 in CP1251", regedit4},
        {"version 5 in UTF-16", utf16le(kVersion5)},
        {"version 5 in UTF-8", utf8(kVersion5)},
        {"version 5 in UTF-8 with its mark", "\xef\xbb\xbf" + utf8(kVersion5)},
    };
    // Compared with all() as a list, so the order counts too: the values must come out as the file
    // gives them.
    const std::vector<std::pair<std::string, RegData>> expected = {
        {"NFK Path", std::string("C:\\\xc8\xe3\xf0\xfb \xb9\\nfk.exe")},
        {"Command Line", std::string("+a\r\n\"b\"")},
        {"Exp", RegOther{2, {'%', 'P', 'A', 'T', 'H', '%', 0}}},
        {"Multi", RegOther{7, {'a', 0, 0xce, 0, 0}}},
        {"Two", std::string("a\r\nb")},
        {"Q", RegOther{11, {1, 2, 3, 4, 5, 6, 7, 8}}},
        {"Sections", Bytes{0xa6, 0, 0x58, 0, 0x2a, 0}},
        {"Colors", uint32_t(1)},
        {"", std::string("?")}, // a character CP1251 lacks
    };
    for (const auto& [label, bytes] : forms) {
        SCOPED_TRACE(label);
        auto read = readRegFile(bytes, kKey);
        ASSERT_TRUE(read.values);
        EXPECT_TRUE(read.whole);
        EXPECT_EQ(read.values->all(), expected);
    }
}

// whole is true only if the values stand for all that the file says. Comments, other keys,
// deletions, repeated names, unreadable lines and lines before the first key make it false; blank
// lines and a missing header do not.
TEST(RegFile, TellsWhetherEverythingOfTheFileWasTakenIn) {
    const std::pair<std::string, bool> cases[] = {
        {kHead + "\"x\"=\"a\"\n\n", true},
        {"\n" + kHead, true},
        {"[HKEY_CURRENT_USER\\Software\\Vandrel]\n\"x\"=dword:1\n", true},
        {kHead + "; a comment\n", false},
        {kHead + "\"x\"=hex:zz\n", false},
        {kHead + "\"x\"=\"a\"\n\"X\"=\"b\"\n", false},
        {kHead + "[HKEY_CURRENT_USER\\Software\\Other]\n", false},
        {kHead + "[-HKEY_CURRENT_USER\\Software\\Vandrel\\Sub]\n", false},
        {"REGEDIT4\n\"x\"=\"a\"\n[HKEY_CURRENT_USER\\Software\\Vandrel]\n", false},
        {"junk\n" + kHead, false},
        {kHead + "\"x\"=-\n", false},
        // Cut off inside a value continued over lines.
        {kHead + "\"x\"=hex:a6,00,\\", false},
        {kHead + "\"x\"=hex:a6,00,\\\r\n", false},
        {kHead + "\"x\"=hex:\\\n", false},
        {kHead + "\"x\"=hex:a6,\\\n  00", false},
        {kHead + "\"x\"=hex:a6,\\\n  00\n", true},
        {kHead + "\"x\"=hex:a6,00", true},
    };
    for (const auto& [text, whole] : cases)
        EXPECT_EQ(readRegFile(text, kKey).whole, whole) << text;
}

TEST(RegFile, KeyFoundOnlyWithItsSection) {
    EXPECT_FALSE(parseRegFile("", kKey));
    EXPECT_FALSE(parseRegFile("REGEDIT4\n\n", kKey));
    EXPECT_FALSE(parseRegFile("[HKEY_CURRENT_USER\\Software\\Other]\n\"x\"=\"a\"\n", kKey));
    // The minus sign asks for the key to be deleted, so this is no section to read values from.
    EXPECT_FALSE(parseRegFile("[-HKEY_CURRENT_USER\\Software\\Vandrel]\n", kKey));
    // The s suffix keeps the NUL bytes; as a plain literal the text would seem to end before its
    // first character.
    EXPECT_FALSE(parseRegFile("\0\0\xff\xfe["s, kKey));
    // A section without values gives an empty set, which is different from no key, and the line
    // end may be missing.
    auto empty = parseRegFile("[HKEY_CURRENT_USER\\Software\\Vandrel]", kKey);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->all().empty());
}

TEST(RegFile, WritesRegeditText) {
    RegValues v;
    v.set("NFK Path", std::string("C:\\Games\\\"nfk\".exe"));
    // Written with eight digits, filled up with zeros.
    v.set("Refresh Rate", uint32_t(0x1ff));
    v.set("Sections", Bytes{0xa6, 0x00, 0x2c, 0x01});
    v.set("Empty", std::string());
    // A line end would break the quoted form, so this text goes out as hex(1) with its bytes and a
    // closing 00.
    v.set("Two lines", std::string("a\r\nb"));
    // A registry string ends at its first NUL, so only ab is written, which is also how the reader
    // treats such a text.
    v.set("With NUL", "ab\0cd"s);
    v.set("Expand", RegOther{2, {'%', 'a', '%', 0}});
    // The type number is written in hexadecimal without a prefix, and a value without bytes still
    // gets its line.
    v.set("Qword", RegOther{0x1b, {}});
    v.set("", std::string("default"));
    EXPECT_EQ(formatRegFile(kKey, v), "REGEDIT4\r\n"
                                      "\r\n"
                                      "[HKEY_CURRENT_USER\\Software\\Vandrel]\r\n"
                                      "\"NFK Path\"=\"C:\\\\Games\\\\\\\"nfk\\\".exe\"\r\n"
                                      "\"Refresh Rate\"=dword:000001ff\r\n"
                                      "\"Sections\"=hex:a6,00,2c,01\r\n"
                                      "\"Empty\"=\"\"\r\n"
                                      "\"Two lines\"=hex(1):61,0d,0a,62,00\r\n"
                                      "\"With NUL\"=\"ab\"\r\n"
                                      "\"Expand\"=hex(2):25,61,25,00\r\n"
                                      "\"Qword\"=hex(1b):\r\n"
                                      "@=\"default\"\r\n"
                                      "\r\n");
}

TEST(RegFile, EveryByteOfATextSurvivesTheFile) {
    std::string all;
    // Begins at 1, since a NUL would end the string and the rest could not come back.
    for (int c = 1; c < 256; ++c)
        all += char(c);
    // Besides all the bytes together there are a lone backslash, quotes around a backslash, and
    // bytes 1 to 12, which hold a line feed (10) but no carriage return (13).
    for (const std::string& text :
         {all, std::string("\\"), std::string("\"\\\""), all.substr(0, 12)}) {
        RegValues v;
        v.set("x", text);
        // A name has no hex form to fall back on, so quotes, backslashes and line ends in it must
        // be escaped within its quotes.
        v.set(text, uint32_t(1)); // and as a name
        auto back = parseRegFile(formatRegFile(kKey, v), kKey);
        ASSERT_TRUE(back && back->find("x"));
        EXPECT_EQ(*back->find("x"), RegData(text));
        // Covers the name as well, along with the order and the number of values.
        EXPECT_EQ(back->all(), v.all());
    }
}

// Random texts of the format's own pieces: no crash, and what is read survives a rewrite.
TEST(RegFile, SurvivesRandomTexts) {
    // Pieces that are harmless alone but meet in odd ways: open quotes, half a key line, a type
    // without data, a continuation followed by a new section, a NUL. The key name is among them,
    // so its section can also start again.
    const std::string pieces[] = {"\"",
                                  "\\",
                                  "=",
                                  "\n",
                                  "\r\n",
                                  "[",
                                  "]",
                                  "hex:",
                                  "hex(1):",
                                  "hex(2):",
                                  "@",
                                  "\\r",
                                  "\\n",
                                  "dword:",
                                  ",",
                                  "a6",
                                  "x",
                                  " ",
                                  std::string(1, '\0'),
                                  "\xff",
                                  std::string(kKey)};
    // A fixed seed makes each run build the same texts. The generator's numbers are set by the
    // standard, and taking remainders instead of a library distribution keeps them equal across
    // standard libraries.
    std::mt19937 random(1234);
    for (int round = 0; round < 2000; ++round) {
        // The section line comes first, so the key is found whatever follows, and values can be
        // required below.
        std::string text = "[" + std::string(kKey) + "]\n";
        // From 0 to 39 pieces, so a section with nothing after it can occur too.
        int n = int(random() % 40);
        for (int i = 0; i < n; ++i)
            text += pieces[random() % std::size(pieces)];
        auto values = parseRegFile(text, kKey);
        ASSERT_TRUE(values);
        // Whatever was read is written so that it reads back the same.
        auto again = parseRegFile(formatRegFile(kKey, *values), kKey);
        ASSERT_TRUE(again);
        // The rewrite is held against the values first read and not against text, because
        // unreadable lines are dropped on the first read.
        EXPECT_EQ(again->all(), values->all()) << text;
    }
}
} // namespace
