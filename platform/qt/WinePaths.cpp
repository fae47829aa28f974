#include "platform/qt/WinePaths.h"
#include "core/Cp1251.h"
#include <QProcess>
#include <QStandardPaths>

namespace vandrel {

namespace {
constexpr int kWaitMs = 10000;
} // namespace

WinePaths::WinePaths(QString winepath) : winepath_(std::move(winepath)) {}

WinePaths::WinePaths() : WinePaths(QStandardPaths::findExecutable(QStringLiteral("winepath"))) {}

std::optional<std::string> WinePaths::unixPath(const std::string& windowsPath) {
    if (winepath_.isEmpty()) return std::nullopt;
    QProcess process;
    process.setProgram(winepath_);
    process.setArguments({QStringLiteral("-u"), QString::fromStdString(cp1251ToUtf8(windowsPath))});
    process.setStandardInputFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForFinished(kWaitMs)) {
        process.kill();
        process.waitForFinished(1000);
        return std::nullopt;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    std::string out = process.readAllStandardOutput().toStdString();
    out.resize(std::min(out.size(), out.find('\n')));
    // A path the code page cannot name is no use to the settings' texts.
    std::string path = utf8ToCp1251(out);
    if (path.empty() || cp1251ToUtf8(path) != out) return std::nullopt;
    return path;
}

} // namespace vandrel
