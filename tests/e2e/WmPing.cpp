// wm-ping WINDOW SECONDS: how late a window's event loop answers. Sends the window manager's
// ping (_NET_WM_PING) every 100 ms and prints, at the end, how many were answered and how
// long the answers took. A ping not answered within 5 s counts as unanswered.
#include <X11/Xlib.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <poll.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// A steady clock does not jump when the system time is set, so the delays stay true.
double msSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: wm-ping WINDOW SECONDS\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "wm-ping: no display\n");
        return 2;
    }
    // Base 0 accepts the window id in decimal or in hex with 0x.
    const Window window = std::strtoul(argv[1], nullptr, 0);
    // Text that is no number gives 0, and the loop below then ends without a ping.
    const double seconds = std::atof(argv[2]);
    const Window root = DefaultRootWindow(display);
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom ping = XInternAtom(display, "_NET_WM_PING", False);
    // The answer goes to the root window.
    XSelectInput(display, root, StructureNotifyMask | SubstructureNotifyMask);

    // Send times by ping number; what is left at the end went unanswered.
    std::map<long, Clock::time_point> waiting;
    std::vector<double> answers;
    long next = 1;
    const auto start = Clock::now();
    auto nextSend = start;
    // Pings go out for the given seconds; after that the loop runs up to 5 s more while some are
    // still open.
    while (msSince(start) < seconds * 1000 ||
           (!waiting.empty() && msSince(start) < seconds * 1000 + 5000)) {
        if (Clock::now() >= nextSend && msSince(start) < seconds * 1000) {
            XEvent e{};
            e.xclient.type = ClientMessage;
            e.xclient.window = window;
            e.xclient.message_type = protocols;
            e.xclient.format = 32;
            e.xclient.data.l[0] = long(ping);
            e.xclient.data.l[1] = CurrentTime;
            e.xclient.data.l[2] = long(window);
            // The client sends the same data back, so this number tells which ping an answer
            // belongs to.
            e.xclient.data.l[3] = next;
            XSendEvent(display, window, False, NoEventMask, &e);
            // Xlib buffers requests; a ping held back here would count as delay of the window.
            XFlush(display);
            waiting[next++] = Clock::now();
            // Counted from the last due time and not from now, so a late round does not shift the
            // later ones.
            nextSend += std::chrono::milliseconds(100);
        }
        pollfd fd{ConnectionNumber(display), POLLIN, 0};
        // The 10 ms limit keeps the next send on time when no event comes.
        poll(&fd, 1, 10);
        // Empties Xlib's own queue as well, since poll cannot see events already read from the
        // connection.
        while (XPending(display)) {
            XEvent e;
            XNextEvent(display, &e);
            // The selected masks also bring other events of the root and its children. An answer
            // names the root as its window, where the ping named the target.
            if (e.type != ClientMessage || e.xclient.message_type != protocols ||
                Atom(e.xclient.data.l[0]) != ping || e.xclient.window != root)
                continue;
            auto it = waiting.find(e.xclient.data.l[3]);
            // Skips a number that is not open, such as a second answer to the same ping.
            if (it == waiting.end()) continue;
            answers.push_back(msSince(it->second));
            waiting.erase(it);
        }
    }
    std::sort(answers.begin(), answers.end());
    // With an even count this is the upper of the two middle values: index 2 of four.
    const double median = answers.empty() ? 0 : answers[answers.size() / 2];
    const double worst = answers.empty() ? 0 : answers.back();
    std::printf("wm-ping: %ld sent, %zu answered, median %.1f ms, max %.1f ms\n", next - 1,
                answers.size(), median, worst);
    XCloseDisplay(display);
    return 0;
}
