/*
 * Formats made-up servers through formatListing as a table, CSV and JSON, and checks the exact
 * text of the cells. Input names are CP1251 bytes and the output is UTF-8, so 0xC0 goes in and
 * 0xD0 0x90 is expected. format() wraps the rows in a result and lines() splits the text, whose
 * first line in the table and CSV is the header, so row n stands at index n + 1.
 */
#include "cli/ListingOutput.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <sstream>

using namespace vandrel;

namespace {

Server serv(std::string hostname, std::string map = "dm2") {
    Server s;
    s.ip = "127.0.0.1";
    s.hostname = std::move(hostname);
    s.map = std::move(map);
    s.type = "DM";
    s.load = "1/8";
    s.ping = 20;
    return s;
}

std::string format(std::vector<Server> rows, ListFormat form) {
    ListingResult result;
    result.rows = std::move(rows);
    ListingOptions options;
    options.format = form;
    options.codes = true;
    return formatListing(result, options);
}

// Splits at \n only, so a \r before it stays on the line, and a final newline adds no empty line.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

// One column wide but three bytes long in UTF-8, which matters wherever a test counts bytes.
const std::string kEllipsis = "\xE2\x80\xA6";

TEST(ListingTable, ALongCellIsCutWithAnEllipsisAndAnEscapeStaysWhole) {
    // A cell holds 64 columns, and a cut one keeps at most 63 before the ellipsis. An escape takes
    // four: 60 + 4 fits whole, with a further z the escape would end at 64 and is dropped
    // entirely, and 59 + 4 = 63 just leaves room for the ellipsis.
    const std::string a59(59, 'a'), a60(60, 'a');
    struct Case {
        std::string name, cell;
    } cases[] = {
        {std::string(64, 'x'), std::string(64, 'x')},
        {std::string(65, 'x'), std::string(63, 'x') + kEllipsis},
        {a60 + "\x07", a60 + "\\x07"},               // 64 wide with its escape: whole
        {a60 + "\x07z", a60 + kEllipsis},            // the escape does not fit before it
        {a59 + "\x07zz", a59 + "\\x07" + kEllipsis}, // it does, just
        {"\xC0" + std::string(99, 'b'), "\xD0\x90" + std::string(62, 'b') + kEllipsis},
    };
    for (const Case& c : cases) {
        const auto got = lines(format({serv(c.name)}, ListFormat::Table));
        ASSERT_EQ(got.size(), 3u);
        // The only row sets the width of the name column, so no padding comes between the name and
        // the two spaces before the map.
        EXPECT_EQ(got[1].substr(0, got[1].find("  dm2")), c.cell) << c.name;
    }
}

// One huge name used to pad every row to its width: 2,000 rows printed gigabytes.
TEST(ListingTable, OneHugeNameDoesNotWidenTheOtherRows) {
    std::vector<Server> rows(2000, serv("short"));
    rows[7].hostname = std::string(1 << 20, 'N');
    const std::string out = format(rows, ListFormat::Table);
    // The limit is 256,000 bytes, less than the 1,048,576 of the huge name alone.
    EXPECT_LT(out.size(), rows.size() * 128);
    const auto got = lines(out);
    // 63 letters and the three bytes of the ellipsis make 66 bytes in 64 columns.
    EXPECT_EQ(got[8].substr(0, 66), std::string(63, 'N') + kEllipsis);
    EXPECT_EQ(got[1].find("dm2"), 64u + 2);
}

// A field that starts with =, +, -, @, a tab or a carriage return gets a leading apostrophe and
// quotes; the same sign later on, or after a space, changes nothing. The first character counts as
// it was before escaping, so a tab gives '\x09.
TEST(ListingCsv, FormulasAreNeutralisedAndControlsShown) {
    struct Case {
        std::string field, csv;
    } cases[] = {
        {"plain", "plain"},
        {"=HYPERLINK(\"http://x\",\"y\")", "\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\""},
        {"+1+1", "\"'+1+1\""},
        {"-2+3", "\"'-2+3\""},
        {"@SUM(A1)", "\"'@SUM(A1)\""},
        {"\tx", "\"'\\x09x\""},
        {"\rx", "\"'\\x0Dx\""},
        {"a=1", "a=1"},
        {" =1", " =1"},
        {"a,b", "\"a,b\""},
        {"bell\x07 esc\x1B[31m\n", "bell\\x07 esc\\x1B[31m\\x0A"},
        {"del\x7F c1\x98", "del\\x7F c1\\x98"},
        {"\xCF\xF0\xE8", "\xD0\x9F\xD1\x80\xD0\xB8"},
        {std::string(3000, 'w'), std::string(3000, 'w')}, // whole, unlike the table
    };
    for (const Case& c : cases) {
        const auto got = lines(format({serv(c.field)}, ListFormat::Csv));
        // A newline inside a field is escaped too, so a record stays on one line and the count
        // holds.
        ASSERT_EQ(got.size(), 2u);
        EXPECT_EQ(got[1], c.csv + ",dm2,DM,1/8,127.0.0.1,20\r") << c.field;
    }
    // Every column, not just the name.
    EXPECT_EQ(lines(format({serv("a", "=map")}, ListFormat::Csv))[1],
              "a,\"'=map\",DM,1/8,127.0.0.1,20\r");
}

// DEL and the C1 control (0x98 of the code page) are escaped as the C0 ones are; the strings
// read back whole.
TEST(ListingJson, EveryControlIsEscapedAndTheTextReadsBack) {
    std::string name;
    for (int b : {0x01, 0x1B, 0x7F, 0x98, 0x80, 0xC2, 0xFF})
        name += char(b);
    const std::string out = format({serv(name + std::string(3000, 'w'))}, ListFormat::Json);
    // Unsigned, because UTF-8 bytes from 0x80 up would count as below 0x20 in a signed char.
    // Newlines are let through as layout between the values.
    for (unsigned char c : out)
        EXPECT_FALSE(c < 0x20 && c != '\n') << int(c);
    EXPECT_EQ(out.find('\x7F'), std::string::npos);
    EXPECT_EQ(out.find("\xC2\x98"), std::string::npos);
    EXPECT_NE(out.find("\\u007f\\u0098\xD0\x82\xD0\x92\xD1\x8F"), std::string::npos) << out;
    const QJsonArray rows = QJsonDocument::fromJson(QByteArray::fromStdString(out)).array();
    // Text that fails to parse gives an empty array, so this also stops the test on malformed
    // JSON.
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].toObject()["hostname_raw"].toString(),
              QString::fromUtf16(u"\u0001\u001b\u007f\u0098\u0402\u0412\u044f") +
                  QString(3000, 'w'));
}

} // namespace
