#include "app/TypeToFind.h"
#include "TableFixture.h"
#include "app/ScreenText.h"
#include "core/Cp1251.h"
#include "tests/support/FakeClock.h"

using namespace vandrel;
using namespace vandrel::test;

namespace {

class TypeToFindTest : public TableTest {
  protected:
    FakeClock clock;
    TypeToFind find{table, state.list, clock};
};

} // namespace

TEST_F(TypeToFindTest, FindsTheNextNameBeginningWithWhatWasTyped) {
    for (const char* host : {"^1Alpha", "beta", "Bravo", "^3b^7ob", "\xC6\xE0\xF0\xE0" /* Жара */,
                             "\xE6\xF3\xEA" /* жук */, "\xA8\xEB\xEA\xE0" /* Ёлка */, "[clan] x"})
        state.list.append(serv("10.0.0." + std::to_string(state.list.servs().size()), host));
    redraw();
    struct Step {
        uint32_t after; // ms since the key before
        const char* typed;
        int selected;
    };
    const Step steps[] = {
        {0, "b", 1},       // nothing selected: the first
        {100, "r", 2},     // "br": the selected name does not begin so, the next does
        {1001, "b", 3},    // a second later: a new search, below the selection, codes stripped
        {100, "b", 1},     // the same letter again: the next name with it, round the end
        {1000, "B", 2},    // and again, of either case, within the second
        {1001, "\xE6", 4}, // ж finds Жара
        {100, "\xD3", 5},  // then У: жук
        {1001, "\xB8", 6}, // ё finds Ёлка
        {1001, "[", 7},    //
        {1001, "z", 7},    // no name: the selection stays
        {1001, "A", 0},    // round the end to the first
        {100, "lp", 0},    // a key's text of more than one character
    };
    for (const Step& s : steps) {
        clock.advance(s.after);
        EXPECT_TRUE(find.typed(s.typed)) << s.typed;
        EXPECT_EQ(state.list.selIndex(), s.selected) << s.typed;
        EXPECT_EQ(state.list.selAddress(), "10.0.0." + std::to_string(s.selected)) << s.typed;
    }
    // A space begins no search: it stays the key of the control that has the focus.
    clock.advance(1001);
    EXPECT_FALSE(find.typed(" "));
    EXPECT_TRUE(find.typed("b"));
    EXPECT_TRUE(find.typed(" "));
}

TEST_F(TypeToFindTest, TheFoundRowComesIntoView) {
    addRows(20);
    state.list.append(serv("10.0.1.1", "zeta"));
    redraw();
    EXPECT_TRUE(find.typed("z"));
    EXPECT_EQ(state.list.selIndex(), 20);
    EXPECT_EQ(table.scrollTop(), 20 - 8 + 1);
    EXPECT_EQ(bar.pos, table.scrollTop());
    // A key held down repeats for long: each repeat goes on to the next name with its letter.
    clock.advance(1001);
    for (int i = 0; i < 1000; ++i) {
        clock.advance(30);
        find.typed("h");
    }
    EXPECT_EQ(state.list.selIndex(), 999 % 20);
}

// Letters of either case as file managers match them: Qt's lower case of every CP1251 byte
// that has one in the code page.
TEST(Cp1251Lower, LowersEveryCapitalOfTheCodePage) {
    int capitals = 0;
    for (int b = 0; b < 256; ++b) {
        const QString c{QChar(cp1251Char(uint8_t(b)))};
        const std::string lower = portText(c.toLower());
        const auto want = lower == "?" && b != '?' ? uint8_t(b) : uint8_t(lower[0]);
        EXPECT_EQ(cp1251Lower(uint8_t(b)), want) << b;
        capitals += want != b;
    }
    EXPECT_EQ(capitals, 26 + 32 + 15); // Latin, А to Я, and Ё, Ђ, Є, Ґ and the rest
    EXPECT_TRUE(beginsWithCaseless("\xD0\xF3\xF1\xF1\xEA\xE8\xE9", "\xF0\xD3\xD1")); // Русский
    EXPECT_FALSE(beginsWithCaseless("ab", "abc"));
}
