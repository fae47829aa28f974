/*
 * Checks three readings of the caret codes in a name: forEachShown pairs each visible character
 * with its code, stripColourCodes drops the codes, and webName drops them by looser rules. Each
 * table row is one input with its exact result, mostly for doubled, adjacent and trailing carets,
 * where the three disagree.
 */
#include "core/ColourCodes.h"
#include <gtest/gtest.h>
#include <utility>
#include <vector>

using namespace vandrel;

TEST(ColourCodes, EachShownCharacterHasTheCodeInForce) {
    using Shown = std::vector<std::pair<char, char>>;
    struct Case {
        std::string text;
        Shown shown;
    };
    // Whatever follows a caret becomes the code, even a space, but a caret before another caret or
    // at the end is shown itself. In "a^^b" the first caret shows and "^b" is then a code with
    // nothing after it.
    const Case cases[] = {
        {"^1Re^7F", {{'R', '1'}, {'e', '1'}, {'F', '7'}}},
        {"ab", {{'a', '7'}, {'b', '7'}}}, // the row's own colour before the first code
        {"^^1x", {{'^', '7'}, {'x', '1'}}},
        {"a^^b", {{'a', '7'}, {'^', '7'}}},
        {"ab^", {{'a', '7'}, {'b', '7'}, {'^', '7'}}},
        {"^1^2F", {{'F', '2'}}},
        {"^2a^ b", {{'a', '2'}, {'b', ' '}}},
        {"^1", {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        Shown shown;
        forEachShown(c.text, [&](char ch, char code) { shown.emplace_back(ch, code); });
        EXPECT_EQ(shown, c.shown) << c.text;
    }
}

TEST(ColourCodes, StrippersFollowTheirOwnRules) {
    struct Case {
        std::string text, clean, web;
    };
    // For "^1^2Fox" the clean form loses both codes, while webName keeps the one directly behind a
    // removed code.
    const Case cases[] = {
        {"^1Red^7Fox", "RedFox", "RedFox"},
        {"^^1x", "1x", "^x"},
        {"a^^b", "ab", "a^"},
        {"ab^", "ab", "ab^"},
        {"^1^2Fox", "Fox", "^2Fox"},
        {"a^1^2", "a", "a^2"},
        {"^1", "", "^1"},
        {"^^", "", "^^"},
        {"", "", ""},
        {"plain", "plain", "plain"},
        {"x^1y", "xy", "xy"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(stripColourCodes(c.text), c.clean) << c.text;
        EXPECT_EQ(webName(c.text), c.web) << c.text;
    }
}

TEST(ColourCodes, WebNameCountsItsRoundsInEightBits) {
    // 2 + 254 = 256 characters wrap to zero rounds, so even the leading code stays.
    const std::string of256 = "^1" + std::string(254, 'a');
    EXPECT_EQ(webName(of256), of256);
    // 257 characters give one round: the leading code goes, nothing after it is looked at.
    const std::string of257 = "^1" + std::string(250, 'a') + "^2bcd";
    EXPECT_EQ(webName(of257), std::string(250, 'a') + "^2bcd");
    // 2 + 248 + 5 = 255 still fits in eight bits, so the rounds reach the second code and remove
    // it.
    const std::string of255 = "^1" + std::string(248, 'a') + "^2bcd";
    EXPECT_EQ(webName(of255), std::string(248, 'a') + "bcd");
}
