// vandrel: the Need For Kill server browser.
#include "app/MainWindow.h"
#include "app/ScaleRounding.h"
#include "app/Version.h"
#include "platform/qt/Fonts.h"
#include <QApplication>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

void usage(FILE* out) {
    std::fprintf(out,
                 "Usage: vandrel [--master HOST]\n"
                 "A server browser for Need For Kill.\n\n"
                 "  --master HOST  ask the master server on HOST (default %s)\n"
                 "  --help         show this text\n"
                 "  --version      show the version\n\n"
                 "Qt's own options (-platform, -display, ...) are accepted as well.\n",
                 vandrel::kPlanetHost);
}

} // namespace

int main(int argc, char** argv) {
    // Before the application exists: these work without a display.
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
            usage(stdout);
            return 0;
        }
        if (!std::strcmp(argv[i], "--version")) {
            std::printf("Vandrel %s\n", vandrel::kProgramVersion);
            return 0;
        }
    }

    vandrel::chooseScaleRounding();
    QApplication app(argc, argv); // takes its own options out of argv
    QApplication::setApplicationName("Vandrel");
    QApplication::setApplicationVersion(vandrel::kProgramVersion);
    QGuiApplication::setDesktopFileName("vandrel"); // ties the window to its menu entry

    vandrel::VandrelOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--master" && i + 1 < argc) {
            options.masterHost = argv[++i];
        } else if (arg.rfind("--master=", 0) == 0 && arg.size() > 9) {
            options.masterHost = arg.substr(9);
        } else {
            std::fprintf(stderr, "vandrel: unknown argument '%s'\n\n", arg.c_str());
            usage(stderr);
            return 2;
        }
    }

    vandrel::loadWineFonts();
    vandrel::MainWindow window(std::move(options));
    window.show();
    return app.exec();
}
