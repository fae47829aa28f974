/*
 * Checks how the game's path gives its folder and the spectator script's place, and how that
 * script is deleted. The path test compares strings, while the others work on real files in a
 * temporary folder, the last one through a whole spectator launch.
 */
#include "app/GameFolder.h"
#include "tests/support/LaunchFakes.h"
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace vandrel;
using namespace vandrel::test;
namespace fs = std::filesystem;

TEST(GameFolder, FolderEndsAtTheLastSeparator) {
    const struct {
        const char* nfkPath;
        const char* folder;
    } cases[] = {
        {"C:\\Games\\NFK\\nfk.exe", "C:\\Games\\NFK\\"},
        {"C:nfk.exe", "C:"},
        {"/home/u/nfk/nfk.exe", "/home/u/nfk/"},
        {"/home/u/a:b/nfk.exe", "/home/u/a:b/"},
        {"nfk.exe", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(nfkFolder(c.nfkPath), c.folder) << c.nfkPath;
        // The script's path is the folder's text plus a tail with forward slashes, so an empty
        // nfkPath gives the relative basenfk/nvdtemp.cfg.
        EXPECT_EQ(spectatorScriptPath(c.nfkPath), std::string(c.folder) + "basenfk/nvdtemp.cfg");
    }
}

TEST(GameFolder, DeletesOnlyAnExistingFile) {
    const fs::path dir =
        fs::temp_directory_path() / ("vandrel-spect-" + std::to_string(::getpid()));
    fs::create_directories(dir / "basenfk");
    const std::string nfk = (dir / "nfk.exe").string();
    const fs::path script = dir / "basenfk" / "nvdtemp.cfg";

    deleteSpectatorScript(nfk); // missing: nothing happens
    std::ofstream(script) << "spectator 1\r\n";
    deleteSpectatorScript(nfk);
    EXPECT_FALSE(fs::exists(script));

    fs::create_directory(script); // a folder of that name is left alone
    deleteSpectatorScript(nfk);
    EXPECT_TRUE(fs::is_directory(script));
    fs::remove_all(dir);
}

TEST(GameFolder, CyrillicFolderOfTheSettingsIsTheSameOnDisk) {
    TempDir dir;
    const fs::path folder = dir.path / fs::path(u8"Игры") / "basenfk";
    fs::create_directories(folder);
    std::ofstream(folder.parent_path() / "nfk.exe") << "MZ";
    LaunchRig rig;
    // The bytes C8 E3 F0 FB spell Игры in CP1251, while the folder made above has a Unicode name:
    // the launch and the deletion must both convert the path to reach it.
    rig.state.settings.nfkPath = dir.path.string() + "/\xC8\xE3\xF0\xFB/nfk.exe"; // CP1251
    Server serv;
    serv.ip = "10.0.0.5";
    test::showRecords(rig.state.list, {serv});
    rig.state.list.select(0);
    rig.launch.connectToServer(true);
    EXPECT_EQ(rig.log, (Log{"start"}));
    EXPECT_TRUE(fs::exists(folder / "nvdtemp.cfg"));
    deleteSpectatorScript(rig.state.settings.nfkPath);
    EXPECT_FALSE(fs::exists(folder / "nvdtemp.cfg"));
}
