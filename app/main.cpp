// vandrel: the Need For Kill server browser.
#include "app/ScaleRounding.h"
#include "app/Translation.h"
#include "app/Vandrel.h"
#include "app/Version.h"
#include "cli/CommandLine.h"
#include "cli/ListCommand.h"
#include "platform/qt/Fonts.h"
#ifdef _WIN32
#include "platform/win32/Console.h"
#include "platform/win32/InstanceWindow.h"
#else
#include "platform/posix/InstanceSocket.h"
#include "platform/qt/DisplayCheck.h"
#include <QSocketNotifier>
#include <unistd.h>
#endif
#include <QApplication>
#include <array>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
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

// VANDREL_PORTS=TCP,UDP,MASTER,PROBE,MONITOR moves the program off the production ports, so
// that its end-to-end tests can run side by side. Unset or empty: the production ones.
struct Ports {
    vandrel::LocalPorts local;
    uint16_t master, probe, monitor;
};
constexpr const char* kPortsVariable = "VANDREL_PORTS";

// Five ports from 1 to 65535 separated by commas, nothing else.
std::optional<Ports> parsePorts(std::string_view text) {
    std::array<uint16_t, 5> n{};
    for (size_t i = 0; i < n.size(); ++i) {
        const size_t comma = text.find(',');
        if ((comma == std::string_view::npos) != (i + 1 == n.size())) return std::nullopt;
        const std::string_view field = text.substr(0, comma);
        unsigned value = 0;
        const auto [end, err] = std::from_chars(field.data(), field.data() + field.size(), value);
        if (field.empty() || err != std::errc() || end != field.data() + field.size() ||
            value == 0 || value > 65535)
            return std::nullopt;
        n[i] = uint16_t(value);
        text.remove_prefix(comma + 1);
    }
    return Ports{{n[0], n[1]}, n[2], n[3], n[4]};
}

void usePorts(vandrel::SessionConfig& config, const Ports& ports) {
    config.masterPort = ports.master;
    config.probePort = ports.probe;
    config.monitorPort = ports.monitor;
}

} // namespace

int main(int argc, char** argv) {
    using vandrel::Command;
    // Everything but the window is decided before any GUI object exists: these need no
    // display, and --list never starts Qt's GUI.
    const Command command = vandrel::parseCommandLine(arguments(argc, argv), true);
#ifdef _WIN32
    if (command.kind != Command::Kind::Window) vandrel::useStartingConsole();
#endif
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
    case Command::Kind::Window:
        break;
    }
    std::optional<Ports> ports;
    if (const char* text = std::getenv(kPortsVariable); text && *text) {
        ports = parsePorts(text);
        if (!ports) {
            std::fprintf(stderr,
                         "vandrel: %s takes five ports from 1 to 65535, "
                         "TCP,UDP,MASTER,PROBE,MONITOR, not '%s'\n",
                         kPortsVariable, text);
            return 2;
        }
    }
    if (command.kind == Command::Kind::List) {
        // The listing's own ports are always the system's choice.
        vandrel::ListingOptions listing = command.listing;
        if (ports) usePorts(listing, *ports);
        return vandrel::listCommand(listing);
    }
#ifndef _WIN32
    if (!vandrel::displayAvailable(arguments(argc, argv))) {
        std::fputs("vandrel: no display; set DISPLAY, or use --list\n", stderr);
        return 1;
    }
#endif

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
    if (ports) {
        usePorts(options, *ports);
        options.localPorts = ports->local;
    }

    // One browser per user and local ports: a second start brings the first one's window to the
    // front and ends.
#ifdef _WIN32
    // The session's own: the instance adds the user to the name.
    using Instance = vandrel::InstanceWindow;
    const std::string name = "vandrel-" + std::to_string(options.localPorts.tcp);
    const char* const held = "a browser that does not answer holds the name %s";
#else
    using Instance = vandrel::InstanceSocket;
    const std::string name =
        "vandrel-" + std::to_string(::getuid()) + "-" + std::to_string(options.localPorts.tcp);
    const char* const held =
        "another user, or a browser that does not answer, holds the local socket @%s";
#endif
    Instance instance;
    switch (instance.claim(name)) {
    case Instance::Claim::Notified:
        std::fputs("vandrel: already running; its window is brought to the front\n", stderr);
        return 0;
    case Instance::Claim::Held:
        std::fputs("vandrel: ", stderr);
        std::fprintf(stderr, held, name.c_str());
        std::fputs("; starting as if alone\n", stderr);
        break;
    case Instance::Claim::First:
    case Instance::Claim::Failed:
        break;
    }

    vandrel::Translation translation;
    translation.install();
    vandrel::loadWineFonts();
    vandrel::Vandrel program(std::move(options));
    program.window().show();
#ifdef _WIN32
    instance.onRequest([&] { program.tray().show(); });
#else
    std::unique_ptr<QSocketNotifier> starts;
    if (instance.fd() >= 0) {
        starts = std::make_unique<QSocketNotifier>(instance.fd(), QSocketNotifier::Read);
        QObject::connect(starts.get(), &QSocketNotifier::activated, [&] {
            if (instance.takeRequests()) program.tray().show();
        });
    }
#endif
    const int status = app.exec();
    // Settings that the close could not save make the run a failure for whoever started it.
    return status == 0 && !program.lifecycle().closeSaved() ? 1 : status;
}
