// The Qt and POSIX implementations behind the launch ports.
#include "app/Launch.h"
#include "platform/posix/ProcessFinder.h"
#include "platform/qt/Clipboard.h"
#include "platform/qt/ProcessLauncher.h"
#include "platform/qt/WinePaths.h"
#include "tests/support/LaunchFakes.h"
#include <QClipboard>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <set>

using namespace vandrel;
using namespace vandrel::test;
namespace fs = std::filesystem;

namespace {

// The temporary stream closes at the end of its statement, so the text is on disk and the file is
// no longer open for writing before anyone runs it. The permissions replace the whole mode, so the
// umask plays no part.
void writeFile(const fs::path& p, const std::string& text, fs::perms perms) {
    std::ofstream(p, std::ios::binary) << text;
    fs::permissions(p, perms);
}

// A file that cannot be opened reads as empty text, which lets a caller poll one that is not there
// yet.
std::string readFile(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Waits for a file that another process writes whole (renamed into place).
bool awaitFile(const fs::path& p, int ms) {
    QDeadlineTimer deadline(ms);
    // The file is looked for before the clock, so one already in place counts even when the time
    // is up. The sleep does not run the event loop; the writer is another process and needs none.
    while (!fs::exists(p)) {
        if (deadline.hasExpired()) return false;
        QThread::msleep(20);
    }
    return true;
}

TEST(ProcessLauncher, RunsOnlyExistingProgramsAndExeThroughWine) {
    TempDir dir;
    const fs::perms exec = fs::perms::owner_all;
    const fs::perms plain = fs::perms::owner_read | fs::perms::owner_write;
    writeFile(dir.path / "game", "#!/bin/sh\n", exec);
    writeFile(dir.path / "data.txt", "x", plain);
    // Not executable on purpose: an .exe must be known by its name, here in capitals, and not by
    // its mode.
    writeFile(dir.path / "NFK.EXE", "MZ", plain);
    fs::create_directory(dir.path / "folder");
    const QString d = QString::fromStdString(dir.path.string());
    const QStringList args{"+connect", "1.2.3.4"};

    auto cmd = ProcessLauncher::command(d + "/game", args, "/usr/bin/wine");
    ASSERT_TRUE(cmd);
    EXPECT_EQ(cmd->program, d + "/game");
    EXPECT_EQ(cmd->arguments, args);

    // Wine becomes the program and the .exe moves to the front of the arguments: NFK.EXE,
    // +connect, 1.2.3.4.
    cmd = ProcessLauncher::command(d + "/NFK.EXE", args, "/usr/bin/wine");
    ASSERT_TRUE(cmd);
    EXPECT_EQ(cmd->program, "/usr/bin/wine");
    EXPECT_EQ(cmd->arguments, QStringList{d + "/NFK.EXE"} + args);

    EXPECT_FALSE(ProcessLauncher::command(d + "/NFK.EXE", args, "")); // no Wine, not executable
    EXPECT_FALSE(ProcessLauncher::command(d + "/data.txt", args, "/usr/bin/wine"));
    EXPECT_FALSE(ProcessLauncher::command(d + "/missing", args, "/usr/bin/wine"));
    // A folder normally carries execute bits too, so the mode alone would let it through.
    EXPECT_FALSE(ProcessLauncher::command(d + "/folder", args, "/usr/bin/wine"));
    EXPECT_FALSE(ProcessLauncher::command("", args, "/usr/bin/wine"));

    // A bare name is the file in the current folder, never a program found on PATH.
    EXPECT_FALSE(ProcessLauncher::command("sh", args, ""));
    const auto cwd = fs::current_path();
    fs::current_path(dir.path);
    cmd = ProcessLauncher::command("game", args, "");
    // Restored before the ASSERT, which would leave the test early with the whole process still in
    // the temporary folder.
    fs::current_path(cwd);
    ASSERT_TRUE(cmd);
    EXPECT_EQ(cmd->program, d + "/game");
}

TEST(ProcessLauncher, HostileCmdLineReachesTheGameAsLiteralArguments) {
    TempDir dir;
    const fs::path game = dir.path / "nfk-game";
    fs::copy_file(NFK_GAME_PATH, game);
    const fs::path record = dir.path / "record.txt";
    // Set in this process because the game inherits its environment; both variables are removed at
    // the end so that later tests start without them.
    qputenv("NFK_GAME_RECORD", QByteArray::fromStdString(record.string()));
    qputenv("NFK_GAME_SECONDS", "1");

    // Only spaces and quotes count in the splitting: "a b" becomes one argument without its
    // quotes, \"q\" keeps its quotes as plain characters, and $(touch pwned) falls apart into
    // $(touch and pwned).
    const std::string cmdLine =
        "+name \"a b\" ; $(touch pwned) `touch pwned` \\\"q\\\" $HOME > out";
    ProcessLauncher launcher;
    const auto pid = launcher.startDetached(game.string(), gameArguments(cmdLine, "10.0.0.5", true),
                                            nfkFolder(game.string()));
    ASSERT_TRUE(pid);
    EXPECT_TRUE(launcher.running(*pid));
    ASSERT_TRUE(awaitFile(record, 60000));
    // The first line is the folder the game runs in, then comes one argument per line. The
    // server's address and the spectator's +exec nvdtemp follow the user's own arguments.
    EXPECT_EQ(readFile(record),
              dir.path.string() + "\n" +
                  "+name\na b\n;\n$(touch\npwned)\n`touch\npwned`\n\"q\"\n$HOME\n>\n"
                  "out\n+connect\n10.0.0.5\n+exec\nnvdtemp\n");
    // The game runs in this folder, so a shell would have left the files of touch and of > out
    // here.
    EXPECT_FALSE(fs::exists(dir.path / "pwned"));
    EXPECT_FALSE(fs::exists(dir.path / "out"));
    // The game ends after its second: the launcher sees it gone.
    QDeadlineTimer deadline(60000);
    while (launcher.running(*pid) && !deadline.hasExpired())
        QThread::msleep(20);
    // The loop also ends when its time is up; this tells the two cases apart.
    EXPECT_FALSE(launcher.running(*pid));
    qunsetenv("NFK_GAME_RECORD");
    qunsetenv("NFK_GAME_SECONDS");
}

TEST(ProcessLauncher, MissingGameIsSilent) {
    ProcessLauncher launcher;
    EXPECT_FALSE(
        launcher.startDetached("/nonexistent/NFK.exe", {"+connect", "1.2.3.4"}, "/nonexistent/"));
    EXPECT_FALSE(launcher.startDetached("", {}, ""));
}

// Asks and lets the event loop run until the answer is in (at most 20 s).
std::optional<std::string> answerOf(WinePaths& wine, const std::string& path) {
    // The outer optional says whether the callback has run, the inner one is its answer. An answer
    // of "no path" is thus not mistaken for no answer yet.
    std::optional<std::optional<std::string>> answer;
    wine.unixPath(path, [&](std::optional<std::string> p) { answer = std::move(p); });
    EXPECT_FALSE(answer); // never within the call
    EXPECT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 20000));
    return answer.value_or(std::nullopt);
}

TEST(WinePaths, TakesTheFirstLineOfWinepathOrNothing) {
    TempDir dir;
    const auto script = [&](const std::string& name, const std::string& body) {
        const fs::path p = dir.path / name;
        writeFile(p, "#!/bin/sh\n" + body + "\n", fs::perms::owner_all);
        return QString::fromStdString(p.string());
    };
    // In the first case the script prints its argument back behind /w/c:/, so the four CP1251
    // bytes return unchanged only if both conversions are right, and "more" must be dropped. A
    // failing exit code outweighs the path already printed, and a character that CP1251 lacks
    // gives no path at all.
    struct Case {
        const char* what;
        QString winepath;
        std::string asked;
        std::optional<std::string> answer;
    };
    // The argument arrives as UTF-8 and the answer goes back to CP1251.
    const Case cases[] = {
        {"mapped", script("echo", "[ \"$1\" = -u ] && printf '/w/c:/%s\\nmore\\n' \"$2\""),
         "\xc8\xe3\xf0\xfb", "/w/c:/\xc8\xe3\xf0\xfb"},
        {"failed", script("fails", "echo /x; exit 1"), "C:\\x", std::nullopt},
        {"silent", script("silent", "true"), "C:\\x", std::nullopt},
        {"not CP1251", script("chinese", "echo /w/\xe6\xbc\xa2"), "C:\\x", std::nullopt},
        {"not a program", QString::fromStdString((dir.path / "none").string()), "C:\\x",
         std::nullopt},
        {"Wine not installed", QString(), "C:\\x", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WinePaths wine(c.winepath);
        EXPECT_EQ(answerOf(wine, c.asked), c.answer);
    }
}

// The first run in a fresh Wine prefix takes seconds: meanwhile the event loop runs on, and
// several questions are out at once.
TEST(WinePaths, ASlowWinepathHoldsNothingUpAndIsEndedWithItsOwner) {
    TempDir dir;
    const fs::path program = dir.path / "winepath";
    const fs::path go = dir.path / "go";
    // Each run notes its question in a file beside the script, then waits for the file go, so the
    // test decides when the answers come.
    writeFile(program,
              "#!/bin/sh\necho \"$2\" >>\"$0.asked\"\nwhile [ ! -e " + go.string() +
                  " ]; do sleep 0.05; done\necho \"/mapped/$2\"\n",
              fs::perms::owner_all);
    // Declared outside the block, so it outlives the WinePaths and can be checked after it is
    // destroyed.
    std::vector<std::string> answers;
    {
        WinePaths wine(QString::fromStdString(program.string()));
        for (const char* path : {"A", "B"})
            wine.unixPath(path, [&](std::optional<std::string> p) {
                answers.push_back(p.value_or("nothing"));
            });
        bool ticked = false;
        QTimer::singleShot(0, [&] { ticked = true; });
        // Both run at once: their lines may come in either order.
        const auto asked = [&] {
            // Sorting the characters removes the order of the lines: "A\nB\n" and "B\nA\n" both
            // give "\n\nAB", as a newline sorts before letters.
            std::string text = readFile(program.string() + ".asked");
            std::sort(text.begin(), text.end());
            return text;
        };
        // The loop has turned (qWaitFor turns it only when the condition is not met at once).
        ASSERT_TRUE(QTest::qWaitFor([&] { return ticked && asked() == "\n\nAB"; }, 20000));
        EXPECT_TRUE(answers.empty());
        std::ofstream(go) << "";
        ASSERT_TRUE(QTest::qWaitFor([&] { return answers.size() == 2; }, 20000));
        EXPECT_EQ(std::set<std::string>(answers.begin(), answers.end()),
                  (std::set<std::string>{"/mapped/A", "/mapped/B"}));

        // Without this the third run would find go and answer at once.
        fs::remove(go);
        wine.unixPath("C", [&](std::optional<std::string>) { answers.push_back("late"); });
        // The process must have started before the block ends, or there would be nothing running
        // to end.
        ASSERT_TRUE(QTest::qWaitFor([&] { return asked() == "\n\n\nABC"; }, 20000));
    }
    // Its owner gone, the process still running is ended without an answer.
    QTest::qWait(100);
    EXPECT_EQ(answers.size(), 2u);
}

TEST(ProcessFinder, MatchesTheFirstArgumentOrTheKernelName) {
    TempDir proc;
    auto process = [&](const std::string& pid, const std::string& cmdline,
                       const std::string& comm) {
        fs::create_directory(proc.path / pid);
        std::ofstream(proc.path / pid / "cmdline", std::ios::binary) << cmdline;
        std::ofstream(proc.path / pid / "comm", std::ios::binary) << comm;
    };
    // The length is given because a plain literal would stop at the first zero byte: 10 + 1 + 6 +
    // 1 = 18.
    process("1", std::string("/sbin/init\0splash\0", 18), "init\n");
    process("42", std::string("C:\\Games\\NFK\\nfk.exe\0+connect\0", 30), "nfk.exe\n");
    process("77", "", "averyverylongna\n"); // a zombie: no command line, cut kernel name
    process("self", std::string("/usr/bin/bash\0", 14), "bash\n"); // not a process folder
    const std::string root = proc.path.string();

    EXPECT_TRUE(processRunning("NFK.exe", root)); // Windows names in any case
    EXPECT_TRUE(processRunning("init", root));
    EXPECT_FALSE(processRunning("INIT", root));
    // The command line is empty, so the kernel name decides: it holds 15 characters, and the 17 of
    // the wanted name are compared as cut to "averyverylongna".
    EXPECT_TRUE(processRunning("averyverylongname", root));
    EXPECT_FALSE(processRunning("splash", root));
    EXPECT_FALSE(processRunning("bash", root));
    EXPECT_FALSE(processRunning("", root));
    // A folder that cannot be listed means not running, without an exception.
    EXPECT_FALSE(processRunning("init", (proc.path / "missing").string()));
    EXPECT_EQ(baseName("C:\\Games\\NFK\\NFK.exe"), "NFK.exe");
    EXPECT_EQ(baseName("/usr/games/nfk"), "nfk");
}

TEST(ProcessFinder, FindsThisProcess) {
    const std::string self = fs::read_symlink("/proc/self/exe").filename().string();
    EXPECT_TRUE(processRunning(self));
    EXPECT_FALSE(processRunning("no-such-game-here.exe"));
}

TEST(Clipboard, HoldsTheTextAsUnicode) {
    Clipboard clipboard;
    // The bytes go in as CP1251 and must come out as Cyrillic letters, with the ASCII part
    // unchanged.
    clipboard.setText("\xCF\xF0\xE8\xE2\xE5\xF2 | dm2"); // "Привет" in CP1251
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("Привет | dm2"));
}

} // namespace
