/*
 * Tells whether the game is running by comparing its caption, as UTF-8, with the title of each
 * top-level X11 window; the match must be exact. Where no display can be opened, it looks for a
 * process with the executable's base name instead. The connection is opened by the first query,
 * kept for later ones and closed by the destructor, while the windows are listed afresh each time.
 */
#include "platform/qt/X11GameWindowFinder.h"
#include "core/Cp1251.h"
#include "platform/posix/ProcessFinder.h"
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <cstring>
#include <vector>

namespace vandrel {

namespace {

// Windows may vanish between listing and reading them; such errors only mean "no title".
int ignoreError(Display*, XErrorEvent*) {
    return 0;
}

// Xlib's default handler ends the program on a protocol error, so this one replaces it for a
// scope. Handlers are process-wide, which is why the previous one is put back.
class ErrorsIgnored {
  public:
    explicit ErrorsIgnored(Display* d) : d_(d), previous_(XSetErrorHandler(ignoreError)) {}
    ~ErrorsIgnored() {
        // Errors arrive asynchronously: those of requests already sent must come in before the old
        // handler is back.
        XSync(d_, False);
        XSetErrorHandler(previous_);
    }

  private:
    Display* d_;
    int (*previous_)(Display*, XErrorEvent*);
};

// A property's bytes, at most 64 KiB of them.
std::vector<unsigned char> property(Display* d, Window w, Atom name, Atom type, int& format,
                                    unsigned long& items) {
    Atom actualType = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned char> bytes;
    items = 0;
    format = 0;
    if (XGetWindowProperty(d, w, name, 0, 16384, False, type, &actualType, &format, &items, &after,
                           &data) == Success &&
        data) {
        // Xlib hands over 32-bit items as longs: where a long has 8 bytes, 3 windows take 24
        // bytes, not 12.
        const size_t unit = format == 32 ? sizeof(long) : size_t(format / 8);
        if (actualType == type || type == AnyPropertyType)
            bytes.assign(data, data + items * unit);
        else
            items = 0;
        XFree(data);
    }
    return bytes;
}

std::string title(Display* d, Window w) {
    int format = 0;
    unsigned long items = 0;
    const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    auto bytes = property(d, w, XInternAtom(d, "_NET_WM_NAME", False), utf8, format, items);
    if (bytes.empty()) bytes = property(d, w, XA_WM_NAME, AnyPropertyType, format, items);
    return format == 8 ? std::string(bytes.begin(), bytes.end()) : std::string();
}

std::vector<Window> children(Display* d, Window w) {
    Window root = 0, parent = 0;
    Window* list = nullptr;
    unsigned int count = 0;
    std::vector<Window> result;
    if (XQueryTree(d, w, &root, &parent, &list, &count) && list) {
        result.assign(list, list + count);
        XFree(list);
    }
    return result;
}

// The window manager's client list, or else the root's children and theirs (the clients
// inside a window manager's frames).
std::vector<Window> topLevels(Display* d) {
    const Window root = DefaultRootWindow(d);
    int format = 0;
    unsigned long items = 0;
    const auto bytes =
        property(d, root, XInternAtom(d, "_NET_CLIENT_LIST", False), XA_WINDOW, format, items);
    if (format == 32 && items > 0) {
        std::vector<Window> clients(items);
        std::memcpy(clients.data(), bytes.data(), items * sizeof(long));
        return clients;
    }
    std::vector<Window> result = children(d, root);
    const size_t frames = result.size();
    // The bound is fixed beforehand because the loop appends to the same vector; a growing one
    // would descend into the added windows too.
    for (size_t i = 0; i < frames; ++i) {
        const auto inner = children(d, result[i]);
        result.insert(result.end(), inner.begin(), inner.end());
    }
    return result;
}

} // namespace

X11GameWindowFinder::~X11GameWindowFinder() {
    if (display_) XCloseDisplay(static_cast<Display*>(display_));
}

void* X11GameWindowFinder::display() const {
    if (!opened_) {
        // Marks the attempt, not its success: after a failed open, later queries go straight to
        // the process lookup.
        opened_ = true;
        display_ = XOpenDisplay(nullptr);
    }
    return display_;
}

bool X11GameWindowFinder::gameRunning(const std::string& caption, const std::string& executable) {
    if (display()) return windowExists(cp1251ToUtf8(caption));
    return processRunning(baseName(cp1251ToUtf8(executable)));
}

bool X11GameWindowFinder::windowExists(const std::string& caption) {
    // Needs display() to have succeeded first, as gameRunning ensures.
    auto* d = static_cast<Display*>(display_);
    ErrorsIgnored guard(d);
    for (Window w : topLevels(d))
        if (title(d, w) == caption) return true;
    return false;
}

} // namespace vandrel
