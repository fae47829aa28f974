// The web status script of a listing, fed row by row as the redraws come, against one written
// from the whole list at once.
#include "app/LogOutputs.h"
#include "app/RedrawFollowers.h"
#include "core/Sorting.h"
#include "tests/support/LaunchFakes.h"
#include "tests/support/LogFakes.h"
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

using namespace vandrel;
using namespace vandrel::test;
namespace fs = std::filesystem;

namespace {

std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Each writes into a folder of its own, every redraw at once.
struct Writer {
    explicit Writer(const fs::path& folder) : dir((folder / "").string()) {
        fs::create_directories(folder);
    }
    std::string dir;
    FakeGate gate;
    FixedWallClock clock;
    FakeNotice box;
    FakeWinePaths wine;
    LocalPaths paths{wine};
    LogOutputs logs{{gate, dir, paths, clock, box}};
    WebScriptFeed feed{logs};
    std::string script() const { return read(fs::path(dir) / "test.js"); }
};

Server server(int i) {
    Server s;
    s.ip = "10.0.0." + std::to_string(i);
    s.hostname = "^" + std::to_string(i % 10) + "host " + std::to_string(i);
    s.map = "dm" + std::to_string(i % 7);
    s.type = "DM";
    s.load = std::to_string(i % 8) + "/8";
    return s;
}

TEST(WebScriptFeed, RowsGivenAsTheyComeWriteWhatTheWholeListWrites) {
    TempDir dir;
    Writer fed(dir.path / "fed");
    ServerList list;
    const auto compare = [&](const char* when) {
        list.catchUp(false);
        fed.feed.redrawn(list);
        Writer whole(dir.path / "whole");
        whole.feed.redrawn(list);
        ASSERT_EQ(fed.script(), whole.script()) << when;
    };
    for (int i = 0; i < 30; ++i) {
        list.append(server(i));
        compare("a record");
        if (i % 3 == 0) {
            list.setPing(size_t(i / 2), 20 + i);
            compare("a ping");
        }
    }
    SortStates sorted{};
    sortSectionClick(sorted, 1, list); // by map: every row moves
    compare("a sort");
    list.setFilterMask(0);
    test::keepFirst(list, 12); // a shorter list
    compare("fewer rows");
    list.clear();
    compare("no servers");
    list.append(server(99));
    compare("a new listing");
}

} // namespace
