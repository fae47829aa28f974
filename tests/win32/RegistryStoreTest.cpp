// The settings in the registry of Wine's prefix: HKEY_CURRENT_USER\Software\Vandrel.
#include "TempFolder.h"
#include "core/State.h"
#include "settings/RegistryKey.h"
#include "settings/SettingsStore.h"
#include "settings/SystemRegistry.h"
#include <vector>
#include <windows.h>

namespace vandrel::test {
namespace {

constexpr const char* kKey = "Software\\Vandrel";

// Loading needs somewhere to trace to; these tests drop what it says.
struct NoTrace : Trace {
    void debugLog(const std::string&) override {}
};

// The tests use the current user's real key, the one the program itself uses. Each starts and ends
// by deleting it, so a run removes the settings stored there.
class RegistryStore : public ::testing::Test {
  protected:
    // The result is ignored because a missing key is the usual case. Clearing here as well covers
    // a run that was cut short before its TearDown.
    void SetUp() override { RegDeleteTreeA(HKEY_CURRENT_USER, kKey); }
    void TearDown() override { RegDeleteTreeA(HKEY_CURRENT_USER, kKey); }

    // Writes the bytes exactly as given, making the key if needed. No terminator is added, so a
    // text must bring its own NUL.
    static void set(const char* name, DWORD type, const std::vector<uint8_t>& bytes) {
        HKEY key;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                                  &key, nullptr),
                  ERROR_SUCCESS);
        RegSetValueExA(key, name, 0, type, bytes.data(), DWORD(bytes.size()));
        RegCloseKey(key);
    }
    // A REG_DWORD is stored low byte first: 65546, or 0x1000A, becomes 0A 00 01 00.
    static void setDword(const char* name, uint32_t value) {
        set(name, REG_DWORD,
            {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)});
    }
    // A value's type and bytes as the registry holds them; type 0 when it is missing.
    static std::pair<DWORD, std::vector<uint8_t>> value(const char* name) {
        DWORD type = 0, size = 0;
        // The first call has no buffer and only asks for the type and size. RRF_NOEXPAND keeps a
        // REG_EXPAND_SZ as stored instead of filling in its variables.
        if (RegGetValueA(HKEY_CURRENT_USER, kKey, name, RRF_RT_ANY | RRF_NOEXPAND, &type, nullptr,
                         &size) != ERROR_SUCCESS)
            return {0, {}};
        std::vector<uint8_t> bytes(size);
        RegGetValueA(HKEY_CURRENT_USER, kKey, name, RRF_RT_ANY | RRF_NOEXPAND, &type, bytes.data(),
                     &size);
        // The second call sets the size to the bytes it really copied, which can be fewer than the
        // first call asked room for.
        bytes.resize(size);
        return {type, bytes};
    }
    static std::wstring wideText(const wchar_t* name) {
        wchar_t text[256] = L"";
        // The size is in bytes, not characters. A missing value leaves the text empty, as it was
        // set above.
        DWORD size = sizeof text;
        RegGetValueW(HKEY_CURRENT_USER, L"Software\\Vandrel", name, RRF_RT_REG_SZ, nullptr, text,
                     &size);
        return text;
    }

    NoTrace trace;
};

TEST_F(RegistryStore, AFirstSaveWritesTheTenValuesWithTheirTypes) {
    State state;
    // With no file path given, the settings go to the registry.
    ASSERT_TRUE(saveSettingsFile(state, std::nullopt));
    // An empty text is still written, as a lone terminating NUL.
    for (const char* text : {"NFK Path", "NFK Logs", "Command Line"})
        EXPECT_EQ(value(text), (std::pair<DWORD, std::vector<uint8_t>>{REG_SZ, {0}})) << text;
    for (const char* number :
         {"Refresh Rate", "Filter params", "Allow invite", "Colors", "Message", "Logs"})
        EXPECT_EQ(value(number), (std::pair<DWORD, std::vector<uint8_t>>{REG_DWORD, {0, 0, 0, 0}}))
            << number;
    // Five column widths of 16 bits each, low byte first: 166, 88, 42, 45 and 106.
    EXPECT_EQ(value("Sections"), (std::pair<DWORD, std::vector<uint8_t>>{
                                     REG_BINARY, {0xA6, 0, 0x58, 0, 0x2A, 0, 0x2D, 0, 0x6A, 0}}));
}

// Whatever the system's own 8-bit code page: the program's is CP1251.
TEST_F(RegistryStore, TextsAreTheProgramsCp1251AndComeBackAsTheyWere) {
    State state;
    state.settings.nfkPath = "C:\\\xC8\xE3\xF0\xFB\\nfk.exe"; // "Игры" in CP1251
    state.settings.cmdLine = "+name \"Big Boss\"";
    state.settings.refreshRate = 300;
    state.list.setFilterMask(0x22);
    state.settings.colors = true;
    // 300 is 0x012C, too large for one byte, so the checks below see both bytes of the width and
    // their order.
    state.sectionWidths[0] = 300;
    ASSERT_TRUE(saveSettingsFile(state, std::nullopt));
    // Read through the wide API, the path must be real Unicode. Bytes converted by another code
    // page would show other letters here.
    EXPECT_EQ(wideText(L"NFK Path"), L"C:\\\u0418\u0433\u0440\u044b\\nfk.exe");
    EXPECT_EQ(value("Sections").second[0], 0x2C);
    EXPECT_EQ(value("Sections").second[1], 0x01);

    // A fresh state, so that what is compared below can only have come from the registry.
    State loaded;
    loadSettingsFile(loaded, trace, std::nullopt);
    EXPECT_EQ(loaded.settings.nfkPath, state.settings.nfkPath);
    EXPECT_EQ(loaded.settings.cmdLine, state.settings.cmdLine);
    EXPECT_EQ(loaded.settings.logsDir, "");
    EXPECT_EQ(loaded.settings.refreshRate, 300);
    EXPECT_EQ(loaded.list.filterMask(), 0x22);
    EXPECT_TRUE(loaded.settings.colors);
    EXPECT_EQ(loaded.sectionWidths[0], 300);
}

TEST_F(RegistryStore, AUsersKeyIsReadAsItIs) {
    // 65546 is read back as 10, its low 16 bits.
    setDword("Refresh Rate", 65536 + 10);
    // 511 is read back as 255, the largest value of eight bits.
    setDword("Filter params", 511);
    setDword("Colors", 2);
    set("Logs", REG_SZ, {'1', 0});                       // of another type: as if missing
    set("Sections", REG_BINARY, {1, 1, 1, 1, 1, 1});     // too short: as if missing
    set("NFK Path", REG_SZ, {'n', 'f', 'k', 0, 'x', 0}); // through the ANSI side
    State state;
    // Set beforehand to show the difference: a flag with no usable value keeps its setting, while
    // a missing text is emptied.
    state.settings.logs = true;
    state.settings.cmdLine = "gone";
    loadSettingsFile(state, trace, std::nullopt);
    EXPECT_EQ(state.settings.refreshRate, 10);
    EXPECT_EQ(state.list.filterMask(), 255);
    EXPECT_FALSE(state.settings.colors) << "2 counts as off";
    EXPECT_TRUE(state.settings.logs);
    EXPECT_EQ(state.sectionWidths, kLayoutWidths);
    EXPECT_EQ(state.settings.nfkPath, "nfk") << "to the text's first NUL";
    EXPECT_EQ(state.settings.cmdLine, "") << "a missing text reads as empty";
}

TEST_F(RegistryStore, WithoutTheKeyTheLoadEmptiesTheTextsAndKeepsTheRest) {
    State state;
    state.settings.nfkPath = "nfk.exe";
    state.settings.refreshRate = 60;
    state.list.setFilterMask(3);
    state.settings.colors = true;
    state.settings.allowInvite = true;
    loadSettingsFile(state, trace, std::nullopt);
    EXPECT_EQ(state.settings.nfkPath, "");
    // The rate and the filter mask fall to 0 without a stored value, unlike the two flags below,
    // which keep theirs.
    EXPECT_EQ(state.settings.refreshRate, 0);
    EXPECT_EQ(state.list.filterMask(), 0);
    EXPECT_TRUE(state.settings.colors);
    EXPECT_TRUE(state.settings.allowInvite);
}

TEST_F(RegistryStore, ASaveLeavesTheValuesItDoesNotOwnAlone) {
    set("Mine", REG_EXPAND_SZ, {'%', 'x', '%', 0});
    // This value is the program's own, so saving a default state must turn it back to 0, while
    // "Mine" keeps both its type and its bytes.
    setDword("Colors", 1);
    ASSERT_TRUE(saveSettingsFile(State{}, std::nullopt));
    EXPECT_EQ(value("Mine"),
              (std::pair<DWORD, std::vector<uint8_t>>{REG_EXPAND_SZ, {'%', 'x', '%', 0}}));
    EXPECT_EQ(value("Colors").second, (std::vector<uint8_t>{0, 0, 0, 0}));
}

// A key that cannot be made (below a volatile one, which takes no lasting key) fails the save
// with the reason, as a file that cannot be written does on Linux.
TEST_F(RegistryStore, AKeyThatCannotBeMadeFailsTheSave) {
    HKEY parent;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Vandrel Volatile", 0, nullptr,
                              REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr, &parent, nullptr),
              ERROR_SUCCESS);
    RegistryKey key(std::nullopt);
    // Opening succeeds although the key cannot be made; the failure comes out only when closeKey
    // is called, so that result has to be checked.
    ASSERT_TRUE(key.openKey("Software\\Vandrel Volatile\\Vandrel", true));
    key.writeInteger("Colors", 1);
    EXPECT_FALSE(key.closeKey());
    EXPECT_TRUE(key.lastError().starts_with("cannot create it: ")) << key.lastError();
    // The test's own handle is closed first, then the volatile parent is deleted, as the fixture's
    // cleanup covers only the program's key.
    RegCloseKey(parent);
    RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Vandrel Volatile");
}

TEST(PortableSettings, AFileBesideTheProgramIsTheStore) {
    wchar_t program[MAX_PATH];
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    const auto file = std::filesystem::path(program).parent_path() / "settings.reg";
    // Stops the test before it could overwrite and then delete a settings file that was already
    // there.
    ASSERT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(settingsFilePath(), std::nullopt) << "the registry";
    // The unnamed stream closes at the end of this statement, so the file is complete before the
    // next line looks for it.
    std::ofstream(file) << "REGEDIT4\r\n";
    EXPECT_EQ(settingsFilePath(), file);
    std::filesystem::remove(file);
}

} // namespace
} // namespace vandrel::test
