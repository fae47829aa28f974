#include "app/Keys.h"
#include "platform/qt/VirtualKeys.h"
#include "tests/support/FakeClock.h"
#include "tests/support/LaunchFakes.h"
#include <gtest/gtest.h>

using namespace vandrel;
using namespace vandrel::test;

namespace {

// Stands in for the connection and counts what the keys ask of it. The result of retryNow()
// decides what follows: true means the key was spent on a new attempt to connect, and no refresh
// is asked for.
struct CountingRefresher : Refresher {
    void checkServers() override { ++calls; }
    bool refreshNow() override { return false; }
    void setRefreshWatched(bool) override {}
    bool retryNow() override {
        ++retries;
        return lost;
    }
    int calls = 0;
    int retries = 0;
    bool lost = false; // the connection is lost: the refresh keys try again instead
};

TEST(FormKeyDown, CtrlShortcutsCopyAndRefresh) {
    // The refresh asked for here waits for its gates in the connection control.
    struct Case {
        uint16_t key;
        bool ctrl;
        int copies, refreshes;
    };
    const Case cases[] = {
        {kVkC, true, 1, 0}, {kVkNumpad3, true, 1, 0}, {kVkC, false, 0, 0},
        {kVkR, true, 0, 1}, {kVkF3, true, 0, 1},      {kVkF3, false, 0, 0},
        {'3', true, 0, 0},  {'V', true, 0, 0},        {0, true, 0, 0},
    };
    for (const auto& c : cases) {
        for (bool lost : {false, true}) {
            // A fresh rig for each round, so that the counts start at 0 and no copy is left from
            // the case before.
            LaunchRig rig;
            State& state = rig.state;
            Server shown;
            shown.ip = "1.2.3.4";
            test::showRecords(state.list, {shown});
            state.list.select(0);
            CountingRefresher refresher;
            refresher.lost = lost;
            Keys(rig.launch, refresher).formKeyDown(c.key, c.ctrl);
            EXPECT_EQ(int(rig.clipboard.texts.size()), c.copies) << c.key << " ctrl " << c.ctrl;
            // A refresh key tries the retry first, connected or not. Ctrl+R gives one retry and
            // one refresh while connected, but one retry and no refresh once the connection is
            // lost.
            EXPECT_EQ(refresher.retries, c.refreshes) << c.key << " ctrl " << c.ctrl;
            EXPECT_EQ(refresher.calls, lost ? 0 : c.refreshes) << c.key << " ctrl " << c.ctrl;
        }
    }
}

TEST(VirtualKeys, QtKeysBecomeWindowsVirtualKeys) {
    struct Case {
        int key;
        Qt::KeyboardModifiers mods;
        uint16_t vk;
    };
    // The keypad modifier alone tells the two 3 keys apart, and just the keypad's one copies in
    // the test above. A result of 0 stands for a key without a code here, which the handler
    // ignores even with Ctrl.
    const Case cases[] = {
        {Qt::Key_C, Qt::ControlModifier, kVkC},
        {Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier, kVkC},
        {Qt::Key_R, Qt::ControlModifier, kVkR},
        {Qt::Key_3, Qt::KeypadModifier | Qt::ControlModifier, kVkNumpad3},
        {Qt::Key_3, Qt::ControlModifier, '3'},
        {Qt::Key_F3, Qt::NoModifier, kVkF3},
        {Qt::Key_F1, Qt::NoModifier, 112},
        {0x421, Qt::ControlModifier, kVkC}, // Cyrillic ES on the C key
        {0x41A, Qt::ControlModifier, kVkR}, // Cyrillic KA on the R key
        {0x42F, Qt::NoModifier, 'Z'},
        {0x416, Qt::NoModifier, 0}, // ZHE lies on a punctuation key
        {Qt::Key_Escape, Qt::NoModifier, 0},
        {Qt::Key_PageDown, Qt::KeypadModifier, 34},
        {Qt::Key_Enter, Qt::KeypadModifier, 13},
        {Qt::Key_Menu, Qt::NoModifier, 93},
        {Qt::Key_Tab, Qt::NoModifier, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(virtualKeyCode(c.key, c.mods), c.vk) << c.key;
}

} // namespace
