// When the table announces servers: armed by a redraw with no shown row, raised by the next
// redraw with rows while "Show message" is ticked, with the bottom row's name and map.
#include "TableFixture.h"

using namespace vandrel;
using namespace vandrel::test;

namespace {

// One redraw: the records the master has sent so far, and the box as the user left it.
struct Redraw {
    std::vector<Server> servs;
    bool ticked = true;
};

struct NoticeCase {
    const char* name;
    std::vector<Redraw> redraws;
    std::vector<std::string> calls; // of the sound and the balloon, over all redraws
    bool armedAfter;
    uint8_t filterMask = 0;
};

const Server a = serv("1.1.1.1", "Alpha");
const Server b = serv("2.2.2.2", "Bravo", "3/8", -1, "ctf1", "CTF");
const Server c = serv("3.3.3.3", "Charlie");
const Server hidden = serv("4.4.4.4", "Hidden", "3/8", -1, "dm3", "TDM");
const std::string name256 = "^1" + std::string(254, 'n');
const std::string kSound = "sound";
std::string balloon(const std::string& text) {
    return "Server detected: " + text + " (10 s)";
}

const NoticeCase kCases[] = {
    {"EmptyListFillsWhileTicked",
     {{{}}, {{a}}, {{a, b}}, {{a, b, c}}},
     {kSound, balloon("Alpha | dm2")},
     false},
    {"NotArmedAtStart", {{{a}}, {{a, b}}}, {}, false},
    // The list request empties the records without a redraw: the list is never drawn empty.
    {"RefreshOfAFilledList",
     {{{}}, {{a}}, {{a, b}}, {{c}}, {{c, a}}},
     {kSound, balloon("Alpha | dm2")},
     false},
    {"RefreshWhoseFirstRecordsAreHidden",
     {{{a}}, {{hidden}}, {{hidden, c}}, {{hidden, c, a}}},
     {kSound, balloon("Charlie | dm2")},
     false,
     2},
    {"UntickedWhileFillingThenTicked",
     {{{}}, {{a}, false}, {{a, b}, false}, {{a, b}}, {{a, b}}},
     {kSound, balloon("Bravo | ctf1")},
     false},
    {"UntickedStaysArmed", {{{}}, {{a}, false}}, {}, true},
    {"EmptiedAgainRearms",
     {{{}}, {{a}}, {{}}, {{c}}},
     {kSound, balloon("Alpha | dm2"), kSound, balloon("Charlie | dm2")},
     false},
    {"CodesRemoved",
     {{{}}, {{serv("5.5.5.5", "^1Red^7Base")}}},
     {kSound, balloon("RedBase | dm2")},
     false},
    {"OnlyTheFirstOfTwoCodes",
     {{{}}, {{serv("5.5.5.5", "^1^2Base")}}},
     {kSound, balloon("^2Base | dm2")},
     false},
    {"TwoCharactersKept", {{{}}, {{serv("5.5.5.5", "^1")}}}, {kSound, balloon("^1 | dm2")}, false},
    {"Name256CharactersKept",
     {{{}}, {{serv("5.5.5.5", name256)}}},
     {kSound, balloon(name256 + " | dm2")},
     false},
};

void PrintTo(const NoticeCase& c, std::ostream* os) {
    *os << c.name;
}

class NoticeTest : public TableTest, public ::testing::WithParamInterface<NoticeCase> {};

TEST_P(NoticeTest, SoundThenBalloonOncePerArming) {
    const NoticeCase& k = GetParam();
    state.list.setFilterMask(k.filterMask);
    for (const Redraw& r : k.redraws) {
        test::setRecords(state.list, r.servs);
        notification.ticked = r.ticked;
        redraw();
    }
    EXPECT_EQ(notification.calls, k.calls);
    // Armed or not, as the next redraw with rows while ticked shows.
    const size_t before = notification.calls.size();
    notification.ticked = true;
    redraw();
    EXPECT_EQ(notification.calls.size() > before, k.armedAfter);
}

INSTANTIATE_TEST_SUITE_P(Table, NoticeTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
