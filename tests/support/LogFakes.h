#pragma once
// The gate, the clock, the notice box and the timers of the server log and the web status script.
#include "platform/ports/NoticeBox.h"
#include "platform/ports/WallClock.h"
#include "settings/LogsGate.h"
#include "tests/support/FakeOneShot.h"
#include <string>
#include <vector>

namespace vandrel::test {

struct FakeGate : LogsGate {
    bool ticked = true;
    int asked = 0;
    bool logsTicked() override {
        ++asked;
        return ticked;
    }
};

struct FixedWallClock : WallClock {
    std::time_t at = 0;
    std::time_t now() override { return at; }
};

struct FakeNotice : NoticeBoxPort {
    std::vector<std::string> shown;
    void showNotice(const std::string& text) override { shown.push_back(text); }
};

} // namespace vandrel::test
