#include "platform/qt/DisplayCheck.h"
#include <cstdlib>
#include <xcb/xcb.h>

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
    // The bare connection: Xlib's set-up on top of it would be done for nothing.
    const std::string name = argument(args, "-display");
    xcb_connection_t* connection = xcb_connect(name.empty() ? nullptr : name.c_str(), nullptr);
    const bool connected = !xcb_connection_has_error(connection);
    xcb_disconnect(connection);
    return connected;
}

} // namespace vandrel
