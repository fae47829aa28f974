/*
 * Checks that settings survive the trip between a State in memory and a registry-style text file
 * on disk. The tests prepare a file by hand or through saveSettingsFile, read it back through the
 * fixture's loaded(), then compare states with expectSameStored or look at the bytes on disk.
 * busyState() differs from the start values, so a setting that was kept can be told from one that
 * was reset. The file's place follows xdg and home, so a test that changes them moves its later
 * saves and loads too. The later tests cover saves that fail and the backups made of files that
 * could not be read whole.
 */
#include "settings/SettingsStore.h"
#include "TempConfig.h"
#include "settings/RegistryKey.h"
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace vandrel;
using vandrel::test::TempConfig;

namespace {
// Keeps the debug lines in memory, so a test can tell how many loads ran and what they reported.
struct RecordingTrace : Trace {
    std::vector<std::string> lines;
    void debugLog(const std::string& text) override { lines.push_back(text); }
};

// The head a saved file starts with. Tests use it both to build input and as expected output, so a
// change to it shifts both sides at once.
const std::string kHead = "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Vandrel]\r\n";

// A state whose every stored setting differs from the start values.
State busyState() {
    State s;
    // Backslashes, quotes and bytes above 0x7f in one text, so a round trip has to get both the
    // escaping and the code page bytes right.
    s.settings.nfkPath = "C:\\Games\\NFK \"\xcd\xee\xe2\xe0\xff\"\\nfk.exe";
    s.settings.logsDir = "/srv/www/";
    s.settings.cmdLine = "+exec x.cfg";
    // The largest value 16 bits hold; a load drops the bits above them.
    s.settings.refreshRate = 65535;
    s.settings.allowInvite = true;
    s.settings.colors = true;
    s.settings.logs = true;
    s.settings.messageOn = true;
    s.list.setFilterMask(0x2a);
    // Only the first five widths go into the file. The sixth, 99, is there to show whether a load
    // leaves it alone.
    s.sectionWidths = {300, 90, 50, 60, 120, 99};
    return s;
}

// Compares just the settings behind the ten basic values. Favourites, list switches, the playing
// notice and the window's place are not looked at, so tests of those need checks of their own.
void expectSameStored(const State& a, const State& b) {
    EXPECT_EQ(a.settings.nfkPath, b.settings.nfkPath);
    EXPECT_EQ(a.settings.logsDir, b.settings.logsDir);
    EXPECT_EQ(a.settings.cmdLine, b.settings.cmdLine);
    EXPECT_EQ(a.settings.refreshRate, b.settings.refreshRate);
    EXPECT_EQ(a.settings.allowInvite, b.settings.allowInvite);
    EXPECT_EQ(a.settings.colors, b.settings.colors);
    EXPECT_EQ(a.settings.logs, b.settings.logs);
    EXPECT_EQ(a.settings.messageOn, b.settings.messageOn);
    EXPECT_EQ(a.list.filterMask(), b.list.filterMask());
    // Five and not kSections, because the sixth width is not stored and may rightly differ after a
    // restart.
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(a.sectionWidths[i], b.sectionWidths[i]) << "section " << i;
}

// Builds on TempConfig, whose file() is the settings file of the current test. The trace is shared
// by all loads of one test, so its line count adds up over them.
class SettingsStore : public TempConfig {
  protected:
    // Takes the state by value: the caller's copy stays as the "before" to compare with. What is
    // passed in matters, since a load keeps some of the old settings when the file lacks them.
    State loaded(State state = State()) {
        loadSettingsFile(state, trace);
        return state;
    }
    RecordingTrace trace;
};

TEST_F(SettingsStore, FirstStartKeepsDefaultsAndSaveWritesAllTenValues) {
    State s = loaded();
    expectSameStored(s, State());
    // The line is reported even though there was no file to read.
    EXPECT_EQ(trace.lines, std::vector<std::string>{"Registry information loaded"});
    EXPECT_FALSE(std::filesystem::exists(file())); // a load never creates the file

    ASSERT_TRUE(saveSettingsFile(s));
    // The order of the values is part of the check. Sections holds five 16-bit numbers, low byte
    // first: a6,00 is 166, then 88, 42, 45 and 106, the start widths.
    EXPECT_EQ(readFile(), kHead + "\"NFK Path\"=\"\"\r\n"
                                  "\"NFK Logs\"=\"\"\r\n"
                                  "\"Command Line\"=\"\"\r\n"
                                  "\"Refresh Rate\"=dword:00000000\r\n"
                                  "\"Filter params\"=dword:00000000\r\n"
                                  "\"Allow invite\"=dword:00000000\r\n"
                                  "\"Colors\"=dword:00000000\r\n"
                                  "\"Message\"=dword:00000000\r\n"
                                  "\"Logs\"=dword:00000000\r\n"
                                  "\"Sections\"=hex:a6,00,58,00,2a,00,2d,00,6a,00\r\n"
                                  "\r\n");
}

TEST_F(SettingsStore, RoundTripRestoresWhatWasSaved) {
    State saved = busyState();
    ASSERT_TRUE(saveSettingsFile(saved));
    // 300 is 0x012c and so is stored as 2c,01; 90, 50, 60 and 120 follow. The sixth width, 99, has
    // no bytes here.
    EXPECT_NE(readFile().find("\"Sections\"=hex:2c,01,5a,00,32,00,3c,00,78,00\r\n"),
              std::string::npos);

    // A later load in the same run undoes changes made since.
    State changed = saved;
    changed.settings.nfkPath = "other.exe";
    changed.settings.colors = false;
    changed.sectionWidths[0] = 500;
    // The load runs over the changed state, so the three edits must be overwritten from the file
    // and not merely be absent.
    expectSameStored(loaded(changed), saved);

    // A fresh start gets everything back but the ping width.
    State restarted = loaded();
    expectSameStored(restarted, saved);
    // 43 is the start value of a new State: the load restores five widths and does not touch this
    // one.
    EXPECT_EQ(restarted.sectionWidths[5], 43);
}

// The values beside the ten appear once they were used, after the ten, and then stay to be
// updated; a browser that knows only the ten reads past them.
TEST_F(SettingsStore, ValuesBesideTheTenAreWrittenOnceUsedAndReadBack) {
    State s = busyState();
    // The first name holds a semicolon and a percent sign. A semicolon also separates the entries,
    // so the two are stored as %3B and %25. The second entry has a zero time and no name, and must
    // still come back as an entry.
    s.favourites.assign(
        {{"10.0.0.1", 10003, 1718000000, "^1Red; 100%"}, {"10.0.0.2", 23003, 0, ""}});
    s.list.setHideEmpty(true);
    s.playing.on = true;
    ASSERT_TRUE(saveSettingsFile(s));
    const std::string saved = readFile();
    // The part of the file before the extra values. Its length is used again after the second
    // save, which works because the ten values do not change in between.
    const std::string ten = saved.substr(0, saved.find("\"Favourites\""));
    EXPECT_TRUE(ten.ends_with("\"Sections\"=hex:2c,01,5a,00,32,00,3c,00,78,00\r\n")) << saved;
    // "Hide full" and the favourites-only switch were never used, so no line is written for them.
    EXPECT_EQ(saved.substr(ten.size()),
              "\"Favourites\"=\"10.0.0.1:10003 1718000000 ^1Red%3B 100%25;10.0.0.2:23003 0 ;\"\r\n"
              "\"Hide empty\"=dword:00000001\r\n"
              "\"Playing notice\"=dword:00000001\r\n"
              "\r\n");

    State restarted = loaded();
    expectSameStored(restarted, s);
    EXPECT_EQ(restarted.favourites.all(), s.favourites.all());
    EXPECT_TRUE(restarted.list.hideEmpty());
    EXPECT_FALSE(restarted.list.hideFull());
    EXPECT_TRUE(restarted.playing.on);
    EXPECT_FALSE(restarted.playing.favouritesOnly);

    // Back to the defaults: what is in the file says so.
    s.favourites.assign({});
    s.list.setHideEmpty(false);
    ASSERT_TRUE(saveSettingsFile(s));
    // "Hide empty" is off again but keeps its line, because the file already had one. Without it a
    // later load could not tell "switched off" from "never stored".
    EXPECT_EQ(readFile().substr(ten.size()), "\"Favourites\"=\"\"\r\n"
                                             "\"Hide empty\"=dword:00000000\r\n"
                                             "\"Playing notice\"=dword:00000001\r\n"
                                             "\r\n");
    // An empty Favourites text in the file is a value, not a gap: it clears the entry the state
    // held before the load.
    State withOne;
    withOne.favourites.assign({{"9.9.9.9", 1, 1, ""}});
    EXPECT_TRUE(loaded(withOne).favourites.empty());
}

TEST_F(SettingsStore, SaveReplacesAnOlderFile) {
    ASSERT_TRUE(saveSettingsFile(busyState()));
    State s;
    s.settings.nfkPath = "new.exe";
    ASSERT_TRUE(saveSettingsFile(s));
    // Loading over a busy state shows that empty texts and zeros were really written; had they
    // been left out, busy values would remain.
    expectSameStored(loaded(busyState()), s);
}

TEST_F(SettingsStore, IntegersKeepTheirLowBits) {
    // The refresh rate keeps 16 bits, so 0x0001000a gives 10, and the filter keeps 8, so 0x1ff
    // gives 255. Logs has the low byte 1 and counts as ticked; 0x100 has the low byte 0 and does
    // not, nor do 2 and 3.
    writeFile(kHead + "\"Refresh Rate\"=dword:0001000a\r\n"
                      "\"Filter params\"=dword:000001ff\r\n"
                      "\"Colors\"=dword:00000002\r\n"
                      "\"Logs\"=dword:ffffff01\r\n"
                      "\"Message\"=dword:00000100\r\n"
                      "\"Allow invite\"=dword:00000003\r\n");
    State s = loaded(busyState());
    EXPECT_EQ(s.settings.refreshRate, 10);
    EXPECT_EQ(s.list.filterMask(), 255);
    // A box's value is ticked only when its low byte is 1.
    EXPECT_FALSE(s.settings.colors);
    EXPECT_TRUE(s.settings.logs);
    EXPECT_FALSE(s.settings.messageOn);
    EXPECT_FALSE(s.settings.allowInvite);
}

TEST_F(SettingsStore, KeyWithOnlyThePathEmptiesTheOtherTextsAndKeepsTheRest) {
    // The four backslashes in the source are two in the file, which is the escaped form of one.
    writeFile(kHead + "\"NFK Path\"=\"D:\\\\nfk.exe\"\r\n");
    State before = busyState();
    State s = loaded(before);
    EXPECT_EQ(s.settings.nfkPath, "D:\\nfk.exe");
    EXPECT_EQ(s.settings.logsDir, "");
    EXPECT_EQ(s.settings.cmdLine, "");
    // Turns the old state into the expected one: the path comes from the file, the two missing
    // texts become empty, and numbers, boxes and widths stay. The refresh rate and filter stay
    // too, because the key exists; without a key they are cleared.
    before.settings.nfkPath = s.settings.nfkPath;
    before.settings.logsDir.clear();
    before.settings.cmdLine.clear();
    expectSameStored(s, before);
}

TEST_F(SettingsStore, LoadWithoutKeyClearsTextsRefreshAndFilterOnly) {
    const State before = busyState();
    // What a load gives when our key cannot be found, whatever the cause: three texts, the refresh
    // rate and the filter are reset, while the four boxes and all widths keep what they had.
    auto expectNoKeyResult = [&](const State& s) {
        EXPECT_EQ(s.settings.nfkPath, "");
        EXPECT_EQ(s.settings.logsDir, "");
        EXPECT_EQ(s.settings.cmdLine, "");
        EXPECT_EQ(s.settings.refreshRate, 0);
        EXPECT_EQ(s.list.filterMask(), 0);
        EXPECT_EQ(s.settings.colors, before.settings.colors);
        EXPECT_EQ(s.settings.logs, before.settings.logs);
        EXPECT_EQ(s.settings.allowInvite, before.settings.allowInvite);
        EXPECT_EQ(s.settings.messageOn, before.settings.messageOn);
        EXPECT_EQ(s.sectionWidths, before.sectionWidths);
    };
    {
        SCOPED_TRACE("no file");
        expectNoKeyResult(loaded(before));
    }
    {
        SCOPED_TRACE("only another key");
        writeFile("REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Other]\r\n\"NFK Path\"=\"x\"\r\n");
        expectNoKeyResult(loaded(before));
    }
    {
        SCOPED_TRACE("file over the size bound");
        // The padding is one long comment line, so the content is valid and only the size stands
        // in the way. The path "x" must not come through: nothing is taken from the part that
        // would fit.
        writeFile(kHead + "\"NFK Path\"=\"x\"\r\n" + std::string(1024 * 1024, ';'));
        expectNoKeyResult(loaded(before));
        // The save replaces such a file with a sound one.
        ASSERT_TRUE(saveSettingsFile(before));
        expectSameStored(loaded(), before);
    }
    {
        SCOPED_TRACE("a folder in the file's place");
        // The file from the save above has to go first, since a folder cannot be created over it.
        std::filesystem::remove(file());
        std::filesystem::create_directories(file());
        expectNoKeyResult(loaded(before));
    }
    // One line for each load: no file, other key, file too large, the reload after the save, and
    // the folder. Adding a load above changes this count.
    EXPECT_EQ(trace.lines.size(), 5u);
}

TEST_F(SettingsStore, ValuesOfTheWrongTypeCountAsMissing) {
    // Each value but Command Line has a form its setting does not accept: a number for a text, a
    // text or bytes for a box, a stray z after the digits. Such texts become empty and the others
    // keep the old value, just as if the line were not there.
    writeFile(kHead + "\"NFK Path\"=dword:00000001\r\n"
                      "\"NFK Logs\"=hex:41,42\r\n"
                      "\"Command Line\"=\"-x\"\r\n"
                      "\"Colors\"=\"0\"\r\n"
                      "\"Logs\"=hex:00,00,00,00\r\n"
                      "\"Refresh Rate\"=dword:12345678z\r\n"
                      "\"Sections\"=dword:00000001\r\n");
    State before = busyState();
    State s = loaded(before);
    EXPECT_EQ(s.settings.nfkPath, "");
    EXPECT_EQ(s.settings.logsDir, "");
    EXPECT_EQ(s.settings.cmdLine, "-x");
    EXPECT_EQ(s.settings.colors, before.settings.colors);
    EXPECT_EQ(s.settings.logs, before.settings.logs);
    EXPECT_EQ(s.settings.refreshRate, before.settings.refreshRate);
    EXPECT_EQ(s.sectionWidths, before.sectionWidths);
}

TEST_F(SettingsStore, SectionsRecordIsCheckedAndClamped) {
    // The expected result when the record is ignored as a whole; there is no partial use of a
    // short one.
    const std::array<int, kSections> kept = busyState().sectionWidths;
    // Widths are read as 16-bit numbers, low byte first, and each is clamped by itself. In the
    // last case ff,ff is 65535 and d1,07 is 2001, both cut to 2000; d0,07 is exactly 2000 and
    // stays; 01,00 is 1 and rises to that column's minimum of 38; 2c,01 is 300 and passes. The
    // sixth width stays 99 throughout.
    struct Case {
        const char* hex;
        std::array<int, kSections> widths;
    } cases[] = {
        {"a6,00,58,00,2a,00,2d,00,6a,00", {166, 88, 42, 45, 106, 99}},
        {"a6,00,58,00,2a,00,2d,00,6a,00,ff,ff", {166, 88, 42, 45, 106, 99}}, // longer: first ten
        {"a6,00,58,00,2a,00,2d,00,6a", kept},                                // shorter: ignored
        {"", kept},
        {"00,00,00,00,00,00,00,00,00,00", {64, 37, 37, 38, 28, 99}}, // the header's minimums
        {"ff,ff,d0,07,d1,07,01,00,2c,01", {2000, 2000, 2000, 38, 300, 99}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hex);
        writeFile(kHead + "\"Sections\"=hex:" + c.hex + "\r\n");
        EXPECT_EQ(loaded(busyState()).sectionWidths, c.widths);
    }
}

// The window's place: four values after the ten, written only once the window has a place.
TEST_F(SettingsStore, TheWindowsPlaceIsKeptBesideTheTenValues) {
    State s = busyState();
    // A left edge below zero must survive. -1200 is stored as its 32-bit two's complement,
    // fffffb50, and read back with its sign.
    s.windowPlace = WindowPlace{-1200, 40, 700, true};
    ASSERT_TRUE(saveSettingsFile(s));
    EXPECT_NE(readFile().find("\"Sections\"=hex:2c,01,5a,00,32,00,3c,00,78,00\r\n"
                              "\"Window Left\"=dword:fffffb50\r\n"
                              "\"Window Top\"=dword:00000028\r\n"
                              "\"Window Height\"=dword:000002bc\r\n"
                              "\"Window Maximized\"=dword:00000001\r\n"),
              std::string::npos)
        << readFile();
    State restarted = loaded();
    expectSameStored(restarted, s);
    EXPECT_EQ(restarted.windowPlace, s.windowPlace);
}

TEST_F(SettingsStore, AStoredWindowPlaceIsBroughtWithinBounds) {
    constexpr int kFar = kMaxWindowOffset;
    // One usable value is enough to give a place; the others then fall back to 131, 212, height
    // 282 and not maximized. Numbers are read as signed: 80000000 is far negative and becomes
    // -kFar, and a height of ffffffff is -1 and becomes 282, as does 5. A maximized value of 2
    // counts as not ticked.
    struct Case {
        const char* values;
        std::optional<WindowPlace> place;
    } cases[] = {
        {"", std::nullopt},
        {"\"Window Height\"=dword:00000190",
         WindowPlace{131, 212, 400, false}}, // the rest laid out
        {"\"Window Left\"=dword:7fffffff\r\n\"Window Top\"=dword:80000000",
         WindowPlace{kFar, -kFar, 282, false}},
        {"\"Window Height\"=dword:00000005", WindowPlace{131, 212, 282, false}},
        {"\"Window Height\"=dword:ffffffff", WindowPlace{131, 212, 282, false}},
        {"\"Window Height\"=dword:00100000", WindowPlace{131, 212, kMaxWindowHeight, false}},
        {"\"Window Maximized\"=dword:00000002", WindowPlace{131, 212, 282, false}},
        {"\"Window Left\"=\"100\"", std::nullopt}, // of another type: not there
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.values);
        writeFile(kHead + c.values + "\r\n");
        EXPECT_EQ(loaded().windowPlace, c.place);
    }
}

TEST_F(SettingsStore, HandEditedFileIsRead) {
    // LF line ends, lower-case names, a value wrapped over lines, other keys and junk.
    writeFile(
        "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Other]\n\"NFK Path\"=\"wrong\"\n\n"
        "[HKEY_CURRENT_USER\\Software\\Vandrel]\n; my settings\n\"nfk path\"=\"C:\\NFK\\nfk.exe\"\n"
        "garbage line\n\"Colors\"=dword:1\n\"Sections\"=hex:c8,00,58,00,\\\n  2a,00,2d,00,\\\n"
        "  6a,00\n\"Colors\"=dword:00000000\n");
    // Starts from a busy state, in which colors is on, so that off can only come from the file.
    State s = loaded(busyState());
    // The file has single backslashes here, and the one before "nfk.exe" stays a backslash
    // followed by n; it is not taken for a line break.
    EXPECT_EQ(s.settings.nfkPath, "C:\\NFK\\nfk.exe");
    // The name occurs twice, first as 1 and then as 0: the later line wins.
    EXPECT_FALSE(s.settings.colors);
    // c8,00 is 200 and 6a,00 is 106, the first and last numbers of a record spread over three
    // lines, so the pieces were joined in order.
    EXPECT_EQ(s.sectionWidths[0], 200);
    EXPECT_EQ(s.sectionWidths[4], 106);
}

TEST_F(SettingsStore, LineBreaksInATextDoNotBreakTheFile) {
    State s;
    // The text contains what would be a complete value line if its line break reached the file as
    // it is. Colors staying off below proves that it did not.
    s.settings.cmdLine = "+a\r\n\"Colors\"=dword:00000001";
    ASSERT_TRUE(saveSettingsFile(s));
    State back = loaded();
    EXPECT_EQ(back.settings.cmdLine, s.settings.cmdLine);
    EXPECT_FALSE(back.settings.colors);
}

TEST_F(SettingsStore, ValuesTheProgramDoesNotKnowAreWrittenBackUnchanged) {
    // Types the settings do not use, an unnamed default value, and plain types under unknown
    // names. The block must come back byte for byte and in the same order.
    const std::string foreign = "\"Expand\"=hex(2):25,50,41,54,48,25,00\r\n"
                                "\"Multi\"=hex(7):61,00,62,00,00,00\r\n"
                                "\"Big\"=hex(b):01,02,03,04,05,06,07,08\r\n"
                                "\"None\"=hex(0):\r\n"
                                "\"Text\"=\"\xcf\xf0\xe8\\\\\"\r\n"
                                "\"Blob\"=hex:00,ff\r\n"
                                "\"Number\"=dword:00000007\r\n"
                                "@=\"default\"\r\n";
    // Colors has one of our names but a foreign type, so it is not preserved like the rest: the
    // save writes its own form.
    writeFile(kHead + "\"NFK Path\"=\"old.exe\"\r\n" + foreign + "\"Colors\"=hex(2):00\r\n");
    State s = busyState();
    s.settings.nfkPath = "new.exe";
    ASSERT_TRUE(saveSettingsFile(s));
    const std::string saved = readFile();
    // A known value is replaced where it stood, so the path still comes before the foreign block.
    EXPECT_TRUE(saved.starts_with(kHead + "\"NFK Path\"=\"new.exe\"\r\n\"Expand\"")) << saved;
    EXPECT_NE(saved.find("\r\n" + foreign), std::string::npos) << saved;
    EXPECT_NE(saved.find("\"Colors\"=dword:00000001\r\n"), std::string::npos); // ours: replaced
    EXPECT_FALSE(std::filesystem::exists(file().string() + ".bak"));
}

TEST_F(SettingsStore, SettingsExportedByRegeditComeInWhole) {
    // What regedit /E writes: the version-5 form in UTF-16, values sorted by name.
    const std::u16string exported =
        u"Windows Registry Editor Version 5.00\r\n\r\n"
        u"[HKEY_CURRENT_USER\\Software\\Vandrel]\r\n"
        u"\"Colors\"=dword:00000001\r\n"
        u"\"Command Line\"=\"+name Boss\\r\\n+x\"\r\n"
        u"\"Expand\"=hex(2):25,00,41,00,25,00,00,00\r\n"
        u"\"NFK Path\"=\"C:\\\\\u0418\u0433\u0440\u044b\\\\nfk.exe\"\r\n"
        u"\"Sections\"=hex:2c,01,58,00,2a,00,2d,00,6a,00\r\n\r\n";
    // The byte order mark of little-endian UTF-16; the loop then adds the low byte of each unit
    // first.
    std::string bytes = "\xff\xfe";
    for (char16_t c : exported)
        bytes += {char(c & 0xff), char(c >> 8)};
    writeFile(bytes);
    State s = loaded();
    // The four Cyrillic letters arrive as one CP1251 byte each, the form in which texts are held
    // in the state.
    EXPECT_EQ(s.settings.nfkPath, "C:\\\xc8\xe3\xf0\xfb\\nfk.exe");
    // The escaped \r\n in the file becomes a real line break.
    EXPECT_EQ(s.settings.cmdLine, "+name Boss\r\n+x");
    EXPECT_TRUE(s.settings.colors);
    EXPECT_EQ(s.sectionWidths[0], 300);

    // Saved as REGEDIT4: the foreign text in the code page, no backup of a file read whole.
    ASSERT_TRUE(saveSettingsFile(s));
    // The version-5 form holds this text as two-byte units, 25,00,41,00,25,00,00,00. REGEDIT4
    // holds one byte per character, so the bytes must be converted and not just copied.
    EXPECT_NE(readFile().find("\"Expand\"=hex(2):25,41,25,00\r\n"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(file().string() + ".bak"));
    expectSameStored(loaded(), s);
}

TEST_F(SettingsStore, AFileNotReadWholeIsKeptAsBakBeforeTheFirstSave) {
    const std::string bak = file().string() + ".bak";
    // Ways for a file to hold something a save would lose. The garbage case gives its length
    // explicitly, because the text starts with a zero byte and would otherwise end there.
    const std::pair<const char*, std::string> cases[] = {
        {"no key", "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Other]\r\n\"x\"=\"1\"\r\n"},
        {"other keys beside ours",
         kHead + "\"Colors\"=dword:1\r\n[HKEY_CURRENT_USER\\Software\\B]\r\n"},
        {"a line that cannot be read", kHead + "\"Colors\"=dword:1\r\n\"x\"=hex:zz\r\n"},
        {"not a registry file", std::string("\0\x01garbage\xff", 11)},
        {"over the size bound", kHead + std::string(1024 * 1024, ';')},
        {"cut inside a value over lines",
         kHead + "\"Colors\"=dword:1\r\n\"Sections\"=hex:a6,00,58,00,\\\r\n  2a,00,2d"},
    };
    for (const auto& [label, old] : cases) {
        SCOPED_TRACE(label);
        std::filesystem::remove(bak);
        writeFile(old);
        loaded();
        ::testing::internal::CaptureStderr();
        ASSERT_TRUE(saveSettingsFile(busyState()));
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(readFile(bak), old);
        // Exactly one line is printed, and it names the backup so the user can find it.
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_NE(said.find(bak), std::string::npos) << said;
        expectSameStored(loaded(), busyState());

        // The next save is over a file of ours: the backup stays the user's.
        ::testing::internal::CaptureStderr();
        ASSERT_TRUE(saveSettingsFile(State()));
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(readFile(bak), old);
    }
}

// A damaged file of any size takes the backup's name: its bytes are not copied, and the
// settings are written all the same.
TEST_F(SettingsStore, ADamagedFileIsMovedToItsBackup) {
    writeFile(kHead);
    // Makes the file 1 GiB long without filling the disk, far over the size a start reads.
    std::filesystem::resize_file(file(), std::uintmax_t(1) << 30); // sparse
    struct stat old {};
    ASSERT_EQ(::stat(file().c_str(), &old), 0);
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(saveSettingsFile(busyState()));
    ::testing::internal::GetCapturedStderr();
    struct stat kept {};
    ASSERT_EQ(::stat(backupPath(file()).c_str(), &kept), 0);
    // The same inode under the new name proves a rename: a copy would have an inode of its own. A
    // link count of 1 shows the old name no longer leads to it.
    EXPECT_EQ(kept.st_ino, old.st_ino);
    EXPECT_EQ(kept.st_nlink, 1u);
    expectSameStored(loaded(), busyState());
}

// What one run writes the next can read: a save that would pass the size bound is refused,
// and the old file stays whole.
TEST_F(SettingsStore, ASaveKeepsToTheSizeAStartReads) {
    // Values the program does not use are written back: one of them sets the size.
    const auto withPadding = [](size_t n) {
        // Uses a bare LF, so the input is not in the exact form a save writes. Only the length of
        // the padding differs from call to call.
        return kHead + "\"pad\"=\"" + std::string(n, 'p') + "\"\n";
    };
    writeFile(withPadding(0));
    ASSERT_TRUE(saveSettingsFile(busyState()));
    // The first save, with empty padding, shows how much everything else takes. Padding of exactly
    // this length fills the file to the bound, and one more byte passes it.
    const size_t room = kMaxRegFileBytes - readFile().size();
    for (const size_t over : {0, 1}) {
        SCOPED_TRACE(over);
        const std::string old = withPadding(room + over);
        // The input lacks the ten values the save adds, so it stays under the bound even when the
        // result would not. The refusal therefore comes from the size of the output.
        ASSERT_LT(old.size(), kMaxRegFileBytes); // readable, and read whole
        writeFile(old);
        const SaveResult saved = saveSettingsFile(busyState());
        if (over) {
            EXPECT_FALSE(saved.ok);
            EXPECT_EQ(saved.reason, "it would take 1048577 bytes, more than the 1048576 a "
                                    "start reads");
            EXPECT_EQ(readFile(), old);
        } else {
            ASSERT_TRUE(saved.ok) << saved.reason;
            EXPECT_EQ(readFile().size(), kMaxRegFileBytes);
            expectSameStored(loaded(), busyState());
        }
    }
    // Only the settings file is left: the refused save leaves no temporary file, and neither round
    // made a backup.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file().parent_path()), {}), 1);
}

TEST_F(SettingsStore, WithoutItsBackupAnUnreadFileIsNotOverwritten) {
    const std::string old = "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Other]\r\n";
    writeFile(old);
    // A folder with something in it takes the backup's name, so the old file cannot be put there.
    std::filesystem::create_directories(file().string() + ".bak/inside");
    EXPECT_FALSE(saveSettingsFile(busyState()));
    EXPECT_EQ(readFile(), old);
    // Missing and empty files hold nothing to keep.
    std::filesystem::remove(file());
    // The folder still blocks the backup's name, so success here and below shows that no backup
    // was tried.
    EXPECT_TRUE(saveSettingsFile(busyState()));
    writeFile("");
    EXPECT_TRUE(saveSettingsFile(busyState()));
}

TEST_F(SettingsStore, SaveThatCannotCreateTheFolderFailsQuietly) {
    // The config folder is a plain file: nothing can be created under it, even as root.
    std::ofstream(dir / "plain") << "x";
    xdg.set((dir / "plain").string());
    EXPECT_FALSE(saveSettingsFile(busyState()));
    // The load is no more upset than the save: it gives the same result as a missing key.
    State s = loaded(busyState());
    EXPECT_EQ(s.settings.nfkPath, "");
}

TEST_F(SettingsStore, SaveThatCannotReplaceTheFileFailsAndLeavesNoTemporaryFile) {
    // The folder has content, so a rename over it cannot succeed, for root either.
    std::filesystem::create_directories(file() / "inside");
    EXPECT_FALSE(saveSettingsFile(busyState()));
    EXPECT_TRUE(std::filesystem::is_directory(file() / "inside"));
    size_t entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(file().parent_path()))
        ++entries;
    // The one entry is the folder itself; a temporary file left by the failed save would make it
    // two.
    EXPECT_EQ(entries, 1u);
}

TEST_F(SettingsStore, WithoutAnyConfigFolderThereIsNoKey) {
    xdg.set(std::nullopt);
    home.set(std::nullopt);
    EXPECT_FALSE(saveSettingsFile(busyState()));
    State s = loaded(busyState());
    EXPECT_EQ(s.settings.nfkPath, "");
    // The boxes keep their state, as with any load that finds no key, and the load is still
    // reported once.
    EXPECT_TRUE(s.settings.colors);
    EXPECT_EQ(trace.lines.size(), 1u);
}

TEST_F(SettingsStore, FileFollowsTheEnvironment) {
    // An XDG folder counts only if it is an absolute path; an empty or relative one falls back to
    // .config under the home folder. With neither there is no path at all, not an empty one.
    struct Case {
        std::optional<std::string> xdg, home;
        std::optional<std::filesystem::path> file;
    } cases[] = {
        {"/cfg", "/home/u", "/cfg/Vandrel/settings.reg"},
        {std::nullopt, "/home/u", "/home/u/.config/Vandrel/settings.reg"},
        {"", "/home/u", "/home/u/.config/Vandrel/settings.reg"},
        {"relative/cfg", "/home/u", "/home/u/.config/Vandrel/settings.reg"},
        {std::nullopt, std::nullopt, std::nullopt},
        {"", "", std::nullopt},
        {"/cfg", std::nullopt, "/cfg/Vandrel/settings.reg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdg.value_or("(unset)") + " " + c.home.value_or("(unset)"));
        xdg.set(c.xdg);
        home.set(c.home);
        EXPECT_EQ(settingsFilePath(), c.file);
    }
}

TEST_F(SettingsStore, HomeConfigIsUsedWhenXdgIsUnset) {
    xdg.set(std::nullopt);
    home.set(dir.string());
    ASSERT_TRUE(saveSettingsFile(busyState()));
    EXPECT_TRUE(std::filesystem::is_regular_file(dir / ".config" / "Vandrel" / "settings.reg"));
    expectSameStored(loaded(), busyState());
}
} // namespace

TEST_F(SettingsStore, AFailedSaveSaysWhy) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        const char* reason;
    };
    // Each case arranges one obstacle. The reasons are searched for within the message, so text
    // around them may change.
    const Case cases[] = {
        {"config folder is a file",
         [&] {
             std::ofstream(dir / "plain") << "x";
             xdg.set((dir / "plain").string());
         },
         "cannot create its folder: Not a directory"},
        {"file is a folder", [&] { std::filesystem::create_directories(file() / "inside"); },
         "cannot replace it: Is a directory"},
        {"no config folder",
         [&] {
             xdg.set(std::nullopt);
             home.set(std::nullopt);
         },
         "no folder for it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange();
        const SaveResult result = saveSettingsFile(busyState());
        EXPECT_FALSE(result.ok);
        EXPECT_NE(result.reason.find(c.reason), std::string::npos) << result.reason;
        // Undoes the case: the config folder points to the test's own again, and the folder that
        // stood in the file's place is removed. Without this the next case would fail for the
        // wrong reason. Home may stay unset, since xdg comes first.
        xdg.set(dir.string());
        std::filesystem::remove_all(dir / "Vandrel");
    }
    EXPECT_TRUE(saveSettingsFile(busyState()).reason.empty());
}

// Each distinct damaged file is kept, the newest as .bak, the older ones numbered after it,
// five at most; one kept already is not kept again.
TEST_F(SettingsStore, EveryDistinctDamagedFileIsKeptUpToFive) {
    // None of these has our key, so a save must keep them, and the number makes each content
    // distinct.
    const auto damaged = [](int n) {
        return "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Other" + std::to_string(n) + "]\r\n";
    };
    // Puts a damaged file in place, saves over it and returns what the save printed.
    const auto keep = [&](const std::string& old) {
        writeFile(old);
        loaded();
        ::testing::internal::CaptureStderr();
        EXPECT_TRUE(saveSettingsFile(busyState()));
        return ::testing::internal::GetCapturedStderr();
    };
    // Six files for five places: the newest, 6, ends up as age 0 and file 2 as age 4, while file 1
    // drops out.
    for (int n = 1; n <= 6; ++n)
        keep(damaged(n));
    for (int age = 0; age < 5; ++age)
        EXPECT_EQ(readFile(backupPath(file(), age)), damaged(6 - age)) << age;
    EXPECT_FALSE(std::filesystem::exists(backupPath(file(), 5)));

    // Kept already, as .bak.2: nothing moves, and stderr names that copy.
    const std::string said = keep(damaged(4));
    // Content 4 sits at age 2, as 6 - 2 = 4. The line break in the search makes sure the printed
    // name ends there.
    EXPECT_NE(said.find(backupPath(file(), 2).string() + "\n"), std::string::npos) << said;
    for (int age = 0; age < 5; ++age)
        EXPECT_EQ(readFile(backupPath(file(), age)), damaged(6 - age)) << age;
}

// A backup name held by something that is not a file stops the save: nothing moves, nothing
// is written, the save says why.
TEST_F(SettingsStore, ABackupNameThatIsNoFileIsLeftAloneAndTheSaveFails) {
    const std::string old = "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Other]\r\n";
    writeFile(old);
    std::ofstream(backupPath(file())) << "older";
    // The obstacle is at the second name, not the first: the plain file at .bak would have to move
    // there to make room.
    ASSERT_EQ(::mkfifo(backupPath(file(), 1).c_str(), 0600), 0);
    const SaveResult result = saveSettingsFile(busyState());
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.reason.find(backupPath(file(), 1).string() + " is not a regular file"),
              std::string::npos)
        << result.reason;
    // Settings file, older backup and FIFO are all as before, so the obstacle was noticed before
    // the first move and not halfway through.
    EXPECT_EQ(readFile(), old);
    EXPECT_EQ(readFile(backupPath(file())), "older");
    EXPECT_TRUE(std::filesystem::is_fifo(backupPath(file(), 1)));
}

// Through a link to a FIFO or a device the save used to put a plain file in its place.
TEST_F(SettingsStore, ASaveThroughALinkToAFifoFailsAndLeavesIt) {
    std::filesystem::create_directories(file().parent_path());
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    std::filesystem::create_symlink(dir / "fifo", file());
    const SaveResult result = saveSettingsFile(busyState());
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.reason, "cannot replace it: it is not a regular file");
    EXPECT_TRUE(std::filesystem::is_fifo(dir / "fifo"));
    EXPECT_TRUE(std::filesystem::is_symlink(file()));
}

// A save killed between its temporary's creation and its rename left it behind: the next
// start removes it, and the backup's as well.
TEST_F(SettingsStore, TheStartRemovesTemporariesThatAKilledSaveLeft) {
    std::filesystem::create_directories(file().parent_path());
    std::vector<std::string> left;
    for (const auto& of : {file(), backupPath(file())}) {
        // mkstemp writes the chosen letters over the X's in this string, so the list ends up with
        // the real names to look for later.
        left.push_back(of.string() + ".tmpXXXXXX");
        const int fd = ::mkstemp(left.back().data());
        ASSERT_GE(fd, 0);
        // Sets access and modification time a minute back, so the files look left over from an
        // earlier run and not just created.
        const timespec old[2] = {{::time(nullptr) - 60, 0}, {::time(nullptr) - 60, 0}};
        ASSERT_EQ(::futimens(fd, old), 0);
        ::close(fd);
    }
    // The load alone must clear them; no save takes part.
    loaded();
    for (const auto& temp : left)
        EXPECT_FALSE(std::filesystem::exists(temp)) << temp;
}
