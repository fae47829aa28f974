// vandrel: the Need For Kill server browser.
#include "app/ScaleRounding.h"
#include "app/Vandrel.h"
#include "app/Version.h"
#include "cli/CommandLine.h"
#include "cli/ListCommand.h"
#include "platform/posix/InstanceSocket.h"
#include "platform/qt/DisplayCheck.h"
#include "platform/qt/Fonts.h"
#include <QApplication>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<std::string> arguments(int argc, char** argv) {
    return std::vector<std::string>(argv + 1, argv + argc);
}

int usageError(const std::string& why) {
    std::fprintf(stderr, "vandrel: %s\n%sTry 'vandrel --help'.\n", why.c_str(),
                 vandrel::usageText().c_str());
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    using vandrel::Command;
    // Everything but the window is decided before any GUI object exists: these need no
    // display, and --list never starts Qt's GUI.
    const Command command = vandrel::parseCommandLine(arguments(argc, argv), true);
    switch (command.kind) {
    case Command::Kind::Help:
        std::fputs(vandrel::helpText().c_str(), stdout);
        return 0;
    case Command::Kind::Version:
        std::printf("Vandrel %s\n", vandrel::kProgramVersion);
        return 0;
    case Command::Kind::Bad:
        return usageError(command.error);
    case Command::Kind::List:
        return vandrel::listCommand(command.listing);
    case Command::Kind::Window:
        break;
    }
    if (!vandrel::displayAvailable(arguments(argc, argv))) {
        std::fputs("vandrel: no display; set DISPLAY, or use --list\n", stderr);
        return 1;
    }

    vandrel::chooseScaleRounding();
    QApplication app(argc, argv); // takes its own options out of argv
    QApplication::setApplicationName("Vandrel");
    QApplication::setApplicationVersion(vandrel::kProgramVersion);
    QGuiApplication::setDesktopFileName("vandrel"); // ties the window to its menu entry
    // What Qt did not take must be ours.
    if (const Command rest = vandrel::parseCommandLine(arguments(argc, argv), false);
        rest.kind == Command::Kind::Bad)
        return usageError(rest.error);

    vandrel::VandrelOptions options;
    options.masterHost = command.listing.masterHost;
    // One browser per user and local ports: a second start brings the first one's window to the
    // front and ends.
    vandrel::InstanceSocket instance;
    const std::string socket =
        QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation).toStdString() +
        "/vandrel-" + std::to_string(options.localPorts.tcp) + ".socket";
    if (instance.claim(socket) == vandrel::InstanceSocket::Claim::Notified) {
        std::fputs("vandrel: already running; its window is brought to the front\n", stderr);
        return 0;
    }

    vandrel::loadWineFonts();
    vandrel::Vandrel program(std::move(options));
    program.window().show();
    std::unique_ptr<QSocketNotifier> starts;
    if (instance.fd() >= 0) {
        starts = std::make_unique<QSocketNotifier>(instance.fd(), QSocketNotifier::Read);
        QObject::connect(starts.get(), &QSocketNotifier::activated, [&] {
            if (instance.takeRequest()) program.tray().show();
        });
    }
    return app.exec();
}
