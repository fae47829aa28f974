#pragma once
#include "platform/ports/Launcher.h"
#include <QString>
#include <QStringList>
#include <optional>

namespace vandrel {

struct LaunchCommand {
    QString program;
    QStringList arguments;
};

// Starts the game detached, never through a shell; a Windows .exe goes through Wine off Windows.
class ProcessLauncher : public LauncherPort {
  public:
    std::optional<int64_t> startDetached(const std::string& program,
                                         const std::vector<std::string>& args,
                                         const std::string& workingFolder) override;
    bool running(int64_t processId) override;

    // What is run for the program: nothing when it is missing or cannot be run. `wine` is
    // Wine's path, empty when it is not installed.
    static std::optional<LaunchCommand> command(const QString& program, const QStringList& args,
                                                const QString& wine);
};

} // namespace vandrel
