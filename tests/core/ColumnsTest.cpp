/*
 * Checks the column table: finding a column by name, turning a cell into text and comparing the
 * cells of two records. Position k in kColumns is cast to Column(k), so the table has to stay in
 * the order of the enum.
 */
#include "core/Columns.h"
#include <gtest/gtest.h>

using namespace vandrel;

namespace {
Server record() {
    Server s;
    s.hostname = "^1Red^7Fox";
    s.map = "dm^12";
    s.type = "CTF";
    s.load = "3/8";
    s.ip = "10.0.0.1";
    s.ping = 42;
    return s;
}
} // namespace

TEST(Columns, NamesFindTheirColumnAsSpelled) {
    for (size_t k = 0; k < kColumns.size(); ++k)
        EXPECT_EQ(columnNamed(kColumns[k].name), Column(k)) << kColumns[k].name;
    EXPECT_EQ(columnNamed("ip"), Column::Ip);
    for (const char* name : {"IP", "Ping", "", "speed", "hostname "})
        EXPECT_EQ(columnNamed(name), std::nullopt) << name;
}

TEST(Columns, TextsAreTheFieldsAsReceived) {
    Server s = record();
    const auto texts = [&](bool codes) {
        std::vector<std::string> out;
        for (int k = 0; k < kSections; ++k)
            out.push_back(columnText(s, Column(k), codes));
        return out;
    };
    // Only the hostname loses its codes.
    EXPECT_EQ(texts(false),
              (std::vector<std::string>{"RedFox", "dm^12", "CTF", "3/8", "10.0.0.1", "42"}));
    EXPECT_EQ(texts(true),
              (std::vector<std::string>{"^1Red^7Fox", "dm^12", "CTF", "3/8", "10.0.0.1", "42"}));
    s.ping = 0;
    EXPECT_EQ(columnText(s, Column::Ping, false), "0");
    // A negative ping gives an empty cell, whereas the 0 above is a real value and is printed.
    s.ping = -1;
    EXPECT_EQ(columnText(s, Column::Ping, false), "");
}

TEST(Columns, SameCellsComparesEveryColumn) {
    const Server a = record();
    Server b = a;
    EXPECT_TRUE(sameCells(a, b));
    for (int k = 0; k < kSections; ++k) {
        // Starts again from a, so that just one column differs in each round.
        b = a;
        // Ping is a number and has no string member to point to, so it is changed by hand.
        if (const auto field = columnSpec(Column(k)).field)
            b.*field += "x";
        else
            b.ping = -1;
        EXPECT_FALSE(sameCells(a, b)) << kColumns[size_t(k)].name;
    }
}
