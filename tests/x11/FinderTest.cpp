// Runs on a display of its own (tests/support/with-lab.sh).
#include "platform/qt/X11GameWindowFinder.h"
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

using namespace vandrel;

namespace {

constexpr const char* kCaption = "Need For Kill";

// The stand-in game showing a window with the given title.
class Game {
  public:
    // Returns once the process has started, which may be before its window is up, so callers poll
    // with eventually().
    explicit Game(const QString& title) {
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert("NFK_GAME_TITLE", title);
        env.insert("NFK_GAME_RECORD", dir_.filePath("record"));
        process_.setProcessEnvironment(env);
        process_.start(NFK_GAME_PATH, {});
        process_.waitForStarted(30000);
    }
    ~Game() { stop(); }
    // May be called twice: after an explicit stop() the destructor finds the process not running
    // and returns.
    void stop() {
        if (process_.state() == QProcess::NotRunning) return;
        process_.terminate();
        if (!process_.waitForFinished(30000)) process_.kill();
        process_.waitForFinished(30000);
    }

  private:
    // Declared before the process, so the directory with the record is removed only after the
    // process object is gone.
    QTemporaryDir dir_;
    QProcess process_;
};

// Checks every 20 ms for up to a minute, and at least once.
bool eventually(const std::function<bool()>& condition) {
    QDeadlineTimer deadline(60000);
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        QThread::msleep(20);
    }
    return true;
}

TEST(X11GameWindowFinder, SeesTheGamesWindowWhileItExists) {
    X11GameWindowFinder finder;
    ASSERT_TRUE(finder.usesWindows());
    EXPECT_FALSE(finder.gameRunning(kCaption, "/games/nfk-game"));

    // Only the exact caption counts.
    Game other("Need For Kill 2");
    // The other window has to be found first, or the refusal below would prove nothing.
    ASSERT_TRUE(eventually([&] { return finder.gameRunning("Need For Kill 2", ""); }));
    EXPECT_FALSE(finder.gameRunning(kCaption, ""));

    Game game(kCaption);
    ASSERT_TRUE(eventually([&] { return finder.gameRunning(kCaption, ""); }));
    game.stop();
    EXPECT_TRUE(eventually([&] { return !finder.gameRunning(kCaption, ""); }));
}

TEST(X11GameWindowFinder, WithoutADisplayLooksForTheProcess) {
    const QByteArray display = qgetenv("DISPLAY");
    qunsetenv("DISPLAY");
    X11GameWindowFinder finder;
    EXPECT_FALSE(finder.usesWindows()); // decided at the first question
    // The finder has made its choice, so the variable can go back for later tests while this
    // finder keeps looking for processes.
    qputenv("DISPLAY", display);
    // This test's own executable serves as the running game. The made-up directory in front of its
    // name shows that only the file name has to match.
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").filename().string();
    EXPECT_TRUE(finder.gameRunning(kCaption, "/somewhere/else/" + self));
    EXPECT_FALSE(finder.gameRunning(kCaption, "C:\\Games\\NFK\\NoSuchGame.exe"));
    // An empty path matches no process.
    EXPECT_FALSE(finder.gameRunning(kCaption, ""));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
