// nfk-game: a stand-in for "Need For Kill".
// Shows a window titled "Need For Kill", writes its working folder and then its arguments,
// one per line, to $NFK_GAME_RECORD (default: nfk-game.record beside the executable), and
// quits after $NFK_GAME_SECONDS seconds (default 60) or when its window is closed.
// $NFK_GAME_TITLE replaces the title (to show a window that is not the game's).
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QSaveFile>
#include <QTimer>
#include <cstdio>
#include <cstring>

namespace {

QString recordPath() {
    const QString fromEnv = qEnvironmentVariable("NFK_GAME_RECORD");
    return fromEnv.isEmpty() ? QCoreApplication::applicationDirPath() + "/nfk-game.record"
                             : fromEnv;
}

// Written whole and renamed into place, so a reader never sees half a record.
bool writeRecord(const QString& path, const QStringList& lines) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    for (const auto& line : lines)
        file.write(line.toUtf8() + '\n');
    return file.commit();
}

} // namespace

int main(int argc, char** argv) {
    // Asked without a display too, as a user tries a program first.
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs("usage: nfk-game [ARGUMENT...]\n\n"
                   "A stand-in for Need For Kill. Shows a window titled \"Need For Kill\", writes\n"
                   "its working folder and then its arguments, one per line, to $NFK_GAME_RECORD\n"
                   "(default: nfk-game.record beside the program) and quits after\n"
                   "$NFK_GAME_SECONDS seconds (default 60) or when its window is closed.\n"
                   "$NFK_GAME_TITLE replaces the title.\n",
                   stdout);
        return 0;
    }
    QApplication app(argc, argv);
    QStringList lines{QDir::currentPath()};
    lines += app.arguments().mid(1);
    if (!writeRecord(recordPath(), lines))
        qWarning("nfk-game: cannot write %s", qPrintable(recordPath()));

    QLabel window(QStringLiteral("Need For Kill (stand-in)\n") + lines.mid(1).join(' '));
    const QString title = qEnvironmentVariable("NFK_GAME_TITLE");
    window.setWindowTitle(title.isEmpty() ? QStringLiteral("Need For Kill") : title);
    window.resize(320, 120);
    window.show();

    bool ok = false;
    const int seconds = qEnvironmentVariableIntValue("NFK_GAME_SECONDS", &ok);
    QTimer::singleShot((ok && seconds > 0 ? seconds : 60) * 1000, &app, &QCoreApplication::quit);
    return app.exec();
}
