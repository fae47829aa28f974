#include "platform/qt/ProcessLauncher.h"
#include "core/Cp1251.h"
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <csignal>
#endif

namespace vandrel {

namespace {
QString fromCp1251(const std::string& text) {
    return QString::fromStdString(cp1251ToUtf8(text));
}
} // namespace

std::optional<LaunchCommand>
ProcessLauncher::command(const QString& program, const QStringList& args, const QString& wine) {
    const QFileInfo info(program);
    if (!info.isFile()) return std::nullopt;
    // Absolute, so a bare file name is the one in the current folder, never one found on PATH.
    const QString path = info.absoluteFilePath();
#ifndef Q_OS_WIN
    if (!wine.isEmpty() && path.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        return LaunchCommand{wine, QStringList{path} + args};
#else
    Q_UNUSED(wine);
#endif
    if (!info.isExecutable()) return std::nullopt;
    return LaunchCommand{path, args};
}

std::optional<int64_t> ProcessLauncher::startDetached(const std::string& program,
                                                      const std::vector<std::string>& args,
                                                      const std::string& workingFolder) {
    QStringList arguments;
    for (const auto& a : args)
        arguments << fromCp1251(a);
    const auto cmd = command(fromCp1251(program), arguments,
                             QStandardPaths::findExecutable(QStringLiteral("wine")));
    if (!cmd) return std::nullopt;
    QProcess process;
    process.setProgram(cmd->program);
    process.setArguments(cmd->arguments);
    process.setWorkingDirectory(fromCp1251(workingFolder));
    qint64 pid = 0;
    if (!process.startDetached(&pid)) return std::nullopt;
    return pid;
}

bool ProcessLauncher::running(int64_t processId) {
#ifdef Q_OS_WIN
    // A handle only to wait on; a process that may not be opened (one run as another user)
    // runs still.
    const HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, DWORD(processId));
    if (!process) return GetLastError() == ERROR_ACCESS_DENIED;
    const bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    CloseHandle(process);
    return running;
#else
    // A detached process is not our child: once it ends, init reaps it and the id is gone.
    return ::kill(pid_t(processId), 0) == 0 || errno == EPERM;
#endif
}

} // namespace vandrel
