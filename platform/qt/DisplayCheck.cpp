#include "platform/qt/DisplayCheck.h"
#include <X11/Xlib.h>
#include <cstdlib>

namespace vandrel {

namespace {

std::string env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string argument(const std::vector<std::string>& args, const std::string& option) {
    std::string value;
    for (size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == option) value = args[i + 1];
    return value;
}

} // namespace

bool displayAvailable(const std::vector<std::string>& args) {
    std::string platform = argument(args, "-platform");
    if (platform.empty()) platform = env("QT_QPA_PLATFORM");
    // Without a choice Qt may take Wayland where one runs; it reports its own trouble there.
    if (platform.empty() && !env("WAYLAND_DISPLAY").empty()) return true;
    // The first of a list such as "xcb;offscreen", without its options ("xcb:...").
    platform = platform.substr(0, platform.find_first_of(";:"));
    if (!platform.empty() && platform != "xcb") return true;
    const std::string name = argument(args, "-display");
    Display* display = XOpenDisplay(name.empty() ? nullptr : name.c_str());
    if (!display) return false;
    XCloseDisplay(display);
    return true;
}

} // namespace vandrel
