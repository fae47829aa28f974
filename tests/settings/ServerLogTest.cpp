#include "settings/ServerLog.h"
#include "FileSizeLimit.h"
#include "TempConfig.h"
#include "core/Cp1251.h"
#include "tests/support/LogFakes.h"
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace vandrel;
using namespace vandrel::test;

namespace {

Server redFox() {
    Server s;
    s.ip = "10.0.0.5";
    s.hostname = "^1Red^7Fox";
    s.map = "dm2";
    s.type = "DM";
    s.load = "3/8";
    return s;
}

class ServerLogTest : public TempConfig {
  protected:
    void SetUp() override {
        TempConfig::SetUp();
        tz.set("UTC0");
        ::tzset();
        logsDir = dir.string() + "/";
        clock.at = 1709647662; // 5 March 2024, 14:07:42 UTC
    }
    void TearDown() override {
        tz.set(std::nullopt);
        ::tzset();
        TempConfig::TearDown();
    }
    std::filesystem::path logFile() const { return dir / "vd_log.txt"; }
    // The notice of a log refused for what is at its name.
    static std::vector<std::string> notRegular(const std::filesystem::path& file) {
        return {utf8ToCp1251("Ошибка создания файла") + "\n" + file.string() +
                ": it is not a regular file"};
    }

    ScopedEnv tz{"TZ"};
    std::string logsDir;
    FakeGate gate;
    FixedWallClock clock;
    FakeNotice box;
    ServerLog log{{gate, logsDir, clock, box}};
};

TEST_F(ServerLogTest, LineInLocalTimeWithTheTextsAsReceived) {
    struct Case {
        const char* zone;
        std::time_t at;
        const char* stamp;
    } cases[] = {
        {"UTC0", 1709647662, "05.03.24 14:07"},
        {"EST5", 1709647662, "05.03.24 09:07"},
        {"UTC-10", 1704054600, "01.01.24 06:30"}, // the local date is the next year's
        {"UTC0", 1233446700, "01.02.09 00:05"},
    };
    for (const Case& c : cases) {
        tz.set(c.zone);
        ::tzset();
        EXPECT_EQ(serverLogLine(redFox(), c.at),
                  std::string(c.stamp) + " || ^1Red^7Fox | dm2 | DM | 3/8 | 10.0.0.5 ||\r\n")
            << c.zone;
    }
    // Bytes as held (CP1251, separators of the texts, backslashes) but for the control bytes,
    // which could forge a line or act on a terminal that shows the log.
    const std::pair<std::string, std::string> names[] = {
        {"\xCF\xF0\xE8 | x\\y", "\xCF\xF0\xE8 | x\\y"},
        {"\x80\x97\x99\x9F\xA0\xFF", "\x80\x97\x99\x9F\xA0\xFF"}, // letters and signs of the page
        {"a\r\n05.03.24 14:07 || forged", "a\\x0D\\x0A05.03.24 14:07 || forged"},
        {"\x1B]0;title\x07\x1B[2J", "\\x1B]0;title\\x07\\x1B[2J"},
        {std::string("nul\0del\x7F\x98", 9), "nul\\x00del\\x7F\\x98"},
    };
    for (const auto& [name, shown] : names) {
        Server odd = redFox();
        odd.hostname = name;
        odd.map = name;
        EXPECT_EQ(serverLogLine(odd, 1709647662),
                  "05.03.24 14:07 || " + shown + " | " + shown + " | DM | 3/8 | 10.0.0.5 ||\r\n");
    }
}

TEST_F(ServerLogTest, AppendsALinePerRecordToWhatIsThere) {
    std::ofstream(logFile(), std::ios::binary) << "older\r\n";
    log.appendServerLog(redFox());
    log.appendServerLog(redFox());
    const std::string line = "05.03.24 14:07 || ^1Red^7Fox | dm2 | DM | 3/8 | 10.0.0.5 ||\r\n";
    EXPECT_EQ(readFile(logFile()), "older\r\n" + line + line);
    EXPECT_TRUE(box.shown.empty());
}

// The folder is a prefix: nothing is put between it and the name.
TEST_F(ServerLogTest, TheFolderIsAPrefixAndEmptyMeansTheCurrentFolder) {
    logsDir = dir.string() + "/logs";
    log.appendServerLog(redFox());
    EXPECT_TRUE(std::filesystem::exists(dir / "logsvd_log.txt"));

    const auto cwd = std::filesystem::current_path();
    std::filesystem::create_directory(dir / "here");
    std::filesystem::current_path(dir / "here");
    logsDir.clear();
    log.appendServerLog(redFox());
    std::filesystem::current_path(cwd);
    EXPECT_TRUE(std::filesystem::exists(dir / "here" / "vd_log.txt"));
}

TEST_F(ServerLogTest, UntickedTouchesNothingAndTheBoxIsAskedEachTime) {
    gate.ticked = false;
    log.appendServerLog(redFox());
    EXPECT_FALSE(std::filesystem::exists(logFile()));
    gate.ticked = true;
    log.appendServerLog(redFox());
    EXPECT_TRUE(std::filesystem::exists(logFile()));
    EXPECT_EQ(gate.asked, 2);
}

// A log that cannot be created shows the message once per record, writes nothing anywhere
// and lets the next record be logged once the folder is there.
TEST_F(ServerLogTest, ALogThatCannotBeCreatedIsToldWithItsPathAndReason) {
    std::ofstream(dir / "file") << "x";
    std::filesystem::create_directories(dir / "dir" / "vd_log.txt");
    std::vector<std::string> folders = {
        dir.string() + "/missing/",
        dir.string() + "/file/",
        dir.string() + "/dir/", // vd_log.txt is a folder there
        dir.string() + "/" + std::string(4000, 'a') + "/",
    };
    if (::geteuid() != 0) { // root writes into a read-only file anyway
        std::filesystem::create_directory(dir / "ro");
        std::ofstream(dir / "ro" / "vd_log.txt") << "kept";
        ::chmod((dir / "ro" / "vd_log.txt").c_str(), 0444);
        folders.push_back(dir.string() + "/ro/");
    }
    const std::string message = utf8ToCp1251("Ошибка создания файла") + "\n";
    for (const std::string& folder : folders) {
        box.shown.clear();
        logsDir = folder; // another folder: told again
        log.appendServerLog(redFox());
        ASSERT_EQ(box.shown.size(), 1u) << folder.substr(0, 80);
        EXPECT_EQ(box.shown[0].rfind(message + folder + "vd_log.txt: ", 0), 0u) << box.shown[0];
        EXPECT_GT(box.shown[0].size(), message.size() + folder.size() + 12); // the reason
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
    EXPECT_EQ(readFile(dir / "file"), "x");
    if (::geteuid() != 0) {
        EXPECT_EQ(readFile(dir / "ro" / "vd_log.txt"), "kept");
    }
    logsDir = dir.string() + "/";
    box.shown.clear();
    log.appendServerLog(redFox());
    EXPECT_TRUE(box.shown.empty());
    EXPECT_TRUE(std::filesystem::exists(logFile()));
}

// A listing into a missing folder: one notice, not one per record; a line written in between
// lets the next failure be told again.
TEST_F(ServerLogTest, AFailureIsToldOnceUntilALineIsWritten) {
    logsDir = dir.string() + "/missing/";
    for (int record = 0; record < 40; ++record)
        log.appendServerLog(redFox());
    EXPECT_EQ(box.shown.size(), 1u);
    std::filesystem::create_directory(dir / "missing");
    log.appendServerLog(redFox());
    std::filesystem::remove_all(dir / "missing");
    log.appendServerLog(redFox());
    log.appendServerLog(redFox());
    EXPECT_EQ(box.shown.size(), 2u);
}

// Only a regular file at the log's own name is appended to; anything else is told as a log
// that cannot be created, and stays as it was. The folder may be a link.
TEST_F(ServerLogTest, OnlyARegularFileIsALog) {
    std::ofstream(dir / "target") << "kept";
    const std::filesystem::path at = logFile();
    struct Case {
        const char* what;
        std::function<void()> make;
    };
    int reader = -1;
    const Case cases[] = {
        {"a link to a file", [&] { std::filesystem::create_symlink(dir / "target", at); }},
        {"a dangling link", [&] { std::filesystem::create_symlink(dir / "missing", at); }},
        {"a FIFO with a reader",
         [&] {
             ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0);
             reader = ::open(at.c_str(), O_RDONLY | O_NONBLOCK);
             ASSERT_GE(reader, 0);
         }},
        {"a device node",
         [&] { ASSERT_EQ(::mknod(at.c_str(), S_IFCHR | 0600, makedev(1, 3)), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (std::string(c.what) == "a device node" && ::geteuid() != 0) continue;
        c.make();
        box.shown.clear();
        ServerLog fresh{{gate, logsDir, clock, box}}; // a failure is told once per log
        fresh.appendServerLog(redFox());
        EXPECT_EQ(box.shown, notRegular(at));
        const auto kind = std::filesystem::symlink_status(at).type();
        EXPECT_NE(kind, std::filesystem::file_type::regular);
        if (reader >= 0) {
            char byte;
            EXPECT_EQ(::read(reader, &byte, 1), 0);
            ::close(std::exchange(reader, -1));
        }
        std::filesystem::remove(at);
    }
    EXPECT_EQ(readFile(dir / "target"), "kept");
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));

    std::filesystem::create_directory(dir / "real");
    std::filesystem::create_directory_symlink(dir / "real", dir / "folder");
    logsDir = (dir / "folder").string() + "/";
    box.shown.clear();
    log.appendServerLog(redFox());
    EXPECT_TRUE(box.shown.empty());
    EXPECT_TRUE(std::filesystem::is_regular_file(dir / "real" / "vd_log.txt"));
}

// While a listing's lines come the file stays open; it is closed when they pause, and a line
// for another folder goes there.
TEST_F(ServerLogTest, TheFileStaysOpenWhileLinesComeAndClosesWhenTheyPause) {
    const auto openHere = [](const std::filesystem::path& file) {
        int n = 0;
        for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd")) {
            std::error_code ec;
            n += std::filesystem::read_symlink(fd.path(), ec) == file;
        }
        return n;
    };
    FakeOneShot pause;
    ServerLog paced{{gate, logsDir, clock, box, &pause}};
    for (int i = 0; i < 3; ++i)
        paced.appendServerLog(redFox());
    EXPECT_EQ(openHere(logFile()), 1);
    EXPECT_EQ(pause.startedMs, ServerLog::kPauseMs);
    pause.fire();
    EXPECT_EQ(openHere(logFile()), 0);
    // Moved away meanwhile (a log rotation): the next line starts a new file.
    std::filesystem::rename(logFile(), dir / "old.txt");
    paced.appendServerLog(redFox());
    const std::string line = "05.03.24 14:07 || ^1Red^7Fox | dm2 | DM | 3/8 | 10.0.0.5 ||\r\n";
    EXPECT_EQ(readFile(logFile()), line);
    EXPECT_EQ(readFile(dir / "old.txt"), line + line + line);
    // Another folder: the line goes there at once.
    std::filesystem::create_directory(dir / "other");
    logsDir = (dir / "other").string() + "/";
    paced.appendServerLog(redFox());
    EXPECT_EQ(readFile(dir / "other" / "vd_log.txt"), line);
    paced.close();
    EXPECT_EQ(openHere(dir / "other" / "vd_log.txt"), 0);
}

// A write that fails after the file was opened (here the file size limit, which binds root as
// well) drops the line without a message.
TEST_F(ServerLogTest, AFailedWriteDropsTheLineQuietly) {
    std::ofstream(logFile(), std::ios::binary) << "older\r\n";
    withFileSizeLimit(7, [&] { log.appendServerLog(redFox()); });
    EXPECT_EQ(readFile(logFile()), "older\r\n");
    EXPECT_TRUE(box.shown.empty());
}

// A line that would take the log past its bound makes it vd_log.txt.1, replacing the older
// one, and begins a new file; a line longer than the bound still goes into an empty one. The
// same whether the file stays open between lines or not.
TEST_F(ServerLogTest, AFullLogBecomesTheOlderOne) {
    const std::string line = serverLogLine(redFox(), clock.at);
    const auto older = dir / "vd_log.txt.1";
    FakeOneShot pause;
    for (OneShotPort* held :
         {static_cast<OneShotPort*>(nullptr), static_cast<OneShotPort*>(&pause)}) {
        SCOPED_TRACE(held ? "kept open" : "opened for each line");
        std::ofstream(older) << "oldest";
        ServerLog bounded{{gate, logsDir, clock, box, held, 2 * line.size()}};
        for (int i = 0; i < 3; ++i)
            bounded.appendServerLog(redFox());
        EXPECT_EQ(readFile(older), line + line);
        EXPECT_EQ(readFile(logFile()), line);
        for (int i = 0; i < 2; ++i)
            bounded.appendServerLog(redFox());
        EXPECT_EQ(readFile(older), line + line);
        EXPECT_EQ(readFile(logFile()), line);

        ServerLog tiny{{gate, logsDir, clock, box, held, line.size() / 2}};
        tiny.appendServerLog(redFox());
        EXPECT_EQ(readFile(logFile()), line);
        EXPECT_EQ(readFile(older), line);
        bounded.close();
        tiny.close();
        std::filesystem::remove(logFile());
    }
    EXPECT_TRUE(box.shown.empty());
}

// The bound is 16 MiB: a log of exactly that size takes no more lines (a sparse one here).
TEST_F(ServerLogTest, TheBoundIs16MiB) {
    const std::string line = serverLogLine(redFox(), clock.at);
    const uintmax_t bound = 16 << 20;
    std::ofstream(logFile()).close();
    std::filesystem::resize_file(logFile(), bound - line.size());
    log.appendServerLog(redFox());
    EXPECT_EQ(std::filesystem::file_size(logFile()), bound);
    EXPECT_FALSE(std::filesystem::exists(dir / "vd_log.txt.1"));
    log.appendServerLog(redFox());
    EXPECT_EQ(std::filesystem::file_size(dir / "vd_log.txt.1"), bound);
    EXPECT_EQ(readFile(logFile()), line);
}

// As the log itself, the older log is only ever a regular file: anything else at its name
// stays, the full log takes no more lines, and the user is told once with the older log's
// name. Once the name is free the log goes on.
TEST_F(ServerLogTest, TheOlderLogIsOnlyARegularFile) {
    const std::string line = serverLogLine(redFox(), clock.at);
    const auto older = dir / "vd_log.txt.1";
    std::ofstream(dir / "victim") << "kept";
    struct Case {
        const char* what;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"a link to a file", [&] { std::filesystem::create_symlink(dir / "victim", older); }},
        {"a dangling link", [&] { std::filesystem::create_symlink(dir / "missing", older); }},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(older.c_str(), 0600), 0); }},
        {"a folder", [&] { std::filesystem::create_directory(older); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.make();
        std::ofstream(logFile(), std::ios::binary) << line;
        box.shown.clear();
        ServerLog bounded{{gate, logsDir, clock, box, nullptr, line.size()}};
        for (int i = 0; i < 3; ++i)
            bounded.appendServerLog(redFox());
        EXPECT_EQ(box.shown, notRegular(older));
        EXPECT_EQ(readFile(logFile()), line);
        EXPECT_NE(std::filesystem::symlink_status(older).type(),
                  std::filesystem::file_type::regular);
        std::filesystem::remove(older);
        bounded.appendServerLog(redFox());
        EXPECT_EQ(readFile(older), line);
        EXPECT_EQ(readFile(logFile()), line);
        std::filesystem::remove(older);
    }
    EXPECT_EQ(readFile(dir / "victim"), "kept");
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

} // namespace
