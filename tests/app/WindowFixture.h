/*
 * A test derives from WindowFixture, lets SetUp fill in options, and calls open() to build the
 * program and show its window. Nothing of the program exists before open(), so settings and
 * options can still be changed until then, while inside(), state(), close() and showListing need
 * it to have run. The window pointer is borrowed from program and is of no use once program is
 * reset.
 */
#pragma once
// A main window on free ports against a master that refuses, with a settings file of its own.
#include "app/ListSurface.h"
#include "app/MainWindow.h"
#include "app/Vandrel.h"
#include "tests/support/FreePorts.h"
#include "tests/support/ListRows.h"
#include "tests/support/WindowControls.h"
#include <QApplication>
#include <QContextMenuEvent>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>

namespace vandrel::test {

class WindowFixture : public testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = testing::TempDir() + "vandrel-window-XXXXXX";
        // mkdtemp writes the real name over the X's in pattern, so dir can be taken from it only
        // after the call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        options.masterHost = "127.0.0.1";
        options.masterPort = closedTcpPort();
        options.localPorts = LocalPorts::from(freeBasePort());
        options.monitorPort = freeUdpPort();
        options.settingsFile = settingsFile();
        options.winepath = std::filesystem::path(); // the system's Wine only where a test says
        // A fatal failure in SetUp keeps the test body from running, though TearDown still does.
        ASSERT_NE(options.localPorts.tcp, 0);
    }
    void TearDown() override {
        // The program goes before its directory, so nothing of it is left using the settings file
        // when that is removed.
        window = nullptr;
        program.reset();
        std::filesystem::remove_all(dir);
    }

    MainWindow& open() {
        // The new Vandrel is constructed before the assignment destroys an earlier one. To open
        // twice in a test, reset program first, or two programs share the same ports and settings
        // file for a moment.
        program = std::make_unique<Vandrel>(options);
        window = &program->window();
        window->show();
        return *window;
    }
    void close() { window->close(); }

    Vandrel& v() { return *program; }
    Vandrel::ForTests inside() { return program->forTests(); }
    State& state() { return inside().state(); }

    std::filesystem::path settingsFile() const { return dir / "Vandrel" / "settings.reg"; }
    void writeSettings(const std::string& bytes) const {
        std::filesystem::create_directories(settingsFile().parent_path());
        std::ofstream(settingsFile(), std::ios::binary) << bytes;
    }
    // Gives an empty string when no settings file exists; binary mode keeps each \r\n as stored.
    std::string readSettings() const {
        std::ifstream in(settingsFile(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    // A connected window showing these servers, as after a complete listing.
    void showListing(const std::vector<Server>& servs) {
        arrange(inside().link()).versionReceived(0, "127.0.0.1"); // connected, both gates open
        test::setRecords(state().list, servs);
        inside().table().drawServs();
    }

    std::filesystem::path dir;
    VandrelOptions options;
    std::unique_ptr<Vandrel> program;
    MainWindow* window = nullptr;
};

// A press on the list, then the context menu request that the platform makes of it.
inline void rightClick(MainWindow& w, QPoint at) {
    QTest::mousePress(control<ListSurface>(w, "imServs"), Qt::RightButton, {}, at);
    // The event takes the point twice, in the list's own coordinates and on the screen. sendEvent
    // delivers it before returning, so it may live on the stack.
    QContextMenuEvent menu(QContextMenuEvent::Mouse, at,
                           control<ListSurface>(w, "imServs")->mapToGlobal(at));
    QApplication::sendEvent(control<ListSurface>(w, "imServs"), &menu);
}

inline Server serv(std::string ip, std::string map, std::string type = "DM",
                   std::string load = "1/8", std::string host = "", int32_t ping = -1) {
    Server s;
    s.ip = std::move(ip);
    s.map = std::move(map);
    s.type = std::move(type);
    s.load = std::move(load);
    s.hostname = host.empty() ? "host " + s.ip : std::move(host);
    s.ping = ping;
    return s;
}

} // namespace vandrel::test
