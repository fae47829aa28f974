#include "platform/qt/WinePaths.h"
#include "core/Cp1251.h"
#include <QProcess>
#include <QTimer>

namespace vandrel {

namespace {

constexpr int kWaitMs = 10000;

// The first line of winepath's output, when the code page can name it (the settings' texts
// are CP1251).
std::optional<std::string> firstLine(QProcess& process) {
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    std::string out = process.readAllStandardOutput().toStdString();
    out.resize(std::min(out.size(), out.find('\n')));
    std::string path = utf8ToCp1251(out);
    if (path.empty() || cp1251ToUtf8(path) != out) return std::nullopt;
    return path;
}

} // namespace

WinePaths::WinePaths(QString winepath) : winepath_(std::move(winepath)) {}

WinePaths::~WinePaths() {
    for (auto* process : processes_.findChildren<QProcess*>()) {
        process->disconnect(); // a process killed now must not answer
        process->kill();
        process->waitForFinished(1000);
    }
}

void WinePaths::unixPath(const std::string& windowsPath, Answer answer) {
    if (winepath_.isEmpty()) {
        QTimer::singleShot(0, &processes_, [answer = std::move(answer)] { answer(std::nullopt); });
        return;
    }
    auto* process = new QProcess(&processes_);
    const auto done = [process, answer = std::move(answer)](std::optional<std::string> path) {
        process->disconnect();
        process->deleteLater();
        answer(std::move(path));
    };
    QObject::connect(process, &QProcess::finished, process,
                     [process, done] { done(firstLine(*process)); });
    // Queued: a program that cannot start says so inside start().
    QObject::connect(
        process, &QProcess::errorOccurred, process,
        [done](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart) done(std::nullopt);
        },
        Qt::QueuedConnection);
    // A killed process ends as a crash, which answers nothing.
    QTimer::singleShot(kWaitMs, process, [process] { process->kill(); });
    process->setProgram(winepath_);
    process->setArguments(
        {QStringLiteral("-u"), QString::fromStdString(cp1251ToUtf8(windowsPath))});
    process->setStandardInputFile(QProcess::nullDevice());
    process->start();
}

} // namespace vandrel
