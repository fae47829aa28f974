#pragma once
// Small fakes of the table's ports and a fixture that draws onto a RecordingCanvas.
#include "app/ColouredText.h"
#include "app/RedrawFollowers.h"
#include "app/ServerTable.h"
#include "tests/support/ListRows.h"
#include "tests/support/RecordingCanvas.h"
#include "tests/support/RecordingPorts.h"
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vandrel::test {

// Behaves like a Qt scroll bar: a change of the position (also by a smaller range) is reported
// at once; `reportEverySet` reports every call, changed or not.
class FakeScrollBar : public ScrollBarPort {
  public:
    void setEnabled(bool e) override { enabled = e; }
    void setMax(int m) override {
        max = m;
        if (pos > max)
            pos = max, changed();
        else if (reportEverySet)
            changed();
    }
    void setPosition(int p) override {
        const int old = pos;
        pos = std::clamp(p, 0, max);
        if (pos != old || reportEverySet) changed();
    }
    int position() const override { return pos; }

    // The user drags the bar.
    void userMoves(int p) {
        pos = std::clamp(p, 0, max);
        changed();
    }

    std::function<void()> onChange;
    bool reportEverySet = false;
    bool enabled = false;
    int max = 3, pos = 0;
    int reports = 0;

  private:
    void changed() {
        ++reports;
        if (onChange) onChange();
    }
};

class RecordingWeb : public WebScriptPort {
  public:
    void begin(int rows, int players) override {
        calls.push_back("begin " + std::to_string(rows) + " " + std::to_string(players));
        if (onBegin) onBegin();
    }
    void row(const std::string& name, const std::string& map) override {
        calls.push_back("row " + name + " | " + map);
    }
    void end() override { calls.push_back("end"); }
    void noServers() override { calls.push_back("none"); }

    std::vector<std::string> calls;
    std::function<void()> onBegin;
};

class FakeNotification : public NotificationPort {
  public:
    bool showMessageTicked() override { return ticked; }
    void playSound() override { calls.push_back("sound"); }
    void balloon(const std::string& title, const std::string& text, int seconds) override {
        calls.push_back(title + ": " + text + " (" + std::to_string(seconds) + " s)");
    }
    bool ticked = false;
    std::vector<std::string> calls;
};

inline Server serv(const std::string& ip, const std::string& host = "host",
                   const std::string& load = "3/8", int32_t ping = -1,
                   const std::string& map = "dm2", const std::string& type = "DM") {
    Server s;
    s.ip = ip;
    s.map = map;
    s.type = type;
    s.load = load;
    s.hostname = host;
    s.ping = ping;
    return s;
}

// Column starts of the default section widths 166, 88, 42, 45, 106.
constexpr int kCol[6] = {0, 166, 254, 296, 341, 447};
constexpr int kCharWidth = 6;

class TableTest : public ::testing::Test {
  protected:
    TableTest() {
        bar.onChange = [this] { table.scrollChange(); };
        table.observe(webFeed);
        table.observe(notice);
        table.observe(caption);
    }

    void addRows(int n) {
        for (int i = 0; i < n; ++i)
            state.list.append(serv("10.0.0." + std::to_string(i)));
    }
    // Redraws from a clean recording.
    void redraw() {
        canvas.clear();
        table.drawServs();
    }
    int redraws() const { return int(log.starting("setCaption:").size()); }

    // The characters one colouredTextOut call drew from (x, y) on: consecutive in the recording,
    // each one character width plus one pixel right of the one before.
    std::vector<DrawnText> run(int x, int y) const {
        std::vector<DrawnText> out;
        for (const auto& t : canvas.texts) {
            if (t.y != y) continue;
            if (out.empty() ? t.x == x : t.x == out.back().x + kCharWidth + 1)
                out.push_back(t);
            else if (!out.empty())
                break;
        }
        return out;
    }
    std::string text(int x, int y) const {
        std::string s;
        for (const auto& t : run(x, y))
            s += t.text;
        return s;
    }
    static int textY(int line) { return 20 * line + 3; }

    State state;
    LinkState link;
    RecordingCanvas canvas{490, 178, kCharWidth};
    FakeScrollBar bar;
    RecordingWeb web;
    FakeNotification notification;
    CallLog log;
    RecordingStatus status{log};
    RecordingTrace trace{log};
    ServerTable table{{state, link, canvas, bar, trace}};
    WebScriptFeed webFeed{web};
    NewServerNotice notice{notification};
    Caption caption{status, link};
};

} // namespace vandrel::test
