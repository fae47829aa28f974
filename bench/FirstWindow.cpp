// first-window [--idle SECONDS] [--timeout SECONDS] COMMAND [ARG ...]: how soon a program's
// first window is seen, as a user meets it. Starts COMMAND on $DISPLAY (a display without a
// window manager) and prints one line once its first top-level window is mapped and painted:
//   first_window_ms=T libs=N idle_libs=M idle_rss_kb=R
// T from the start of the process to the first look at the window that shows at least three
// colours (a window the program has not drawn yet is one colour: the root's black or its
// background); N the shared libraries mapped at that moment (/proc/PID/maps); M and R the
// libraries and the resident memory after SECONDS more (default 3). Then COMMAND is ended.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <poll.h>
#include <set>
#include <spawn.h>
#include <string>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// A window may go away or change size between two looks: that only means "not yet".
int ignoreError(Display*, XErrorEvent*) {
    return 0;
}

// The window's pixels through shared memory, so that looking every millisecond costs the
// X server (which the measured program shares) a copy, not a megabyte on the socket.
class Grab {
  public:
    Grab(Display* d, Window w, const XWindowAttributes& a) : d_(d), w_(w) {
        image_ = XShmCreateImage(d, a.visual, unsigned(a.depth), ZPixmap, nullptr, &info_,
                                 unsigned(a.width), unsigned(a.height));
        info_.shmid = shmget(IPC_PRIVATE, size_t(image_->bytes_per_line) * size_t(a.height),
                             IPC_CREAT | 0600);
        info_.shmaddr = image_->data = static_cast<char*>(shmat(info_.shmid, nullptr, 0));
        info_.readOnly = False;
        XShmAttach(d, &info_);
        XSync(d, False);
        shmctl(info_.shmid, IPC_RMID, nullptr); // gone once both sides detach
    }
    ~Grab() {
        XShmDetach(d_, &info_);
        XSync(d_, False);
        XDestroyImage(image_);
        shmdt(info_.shmaddr);
    }
    Grab(const Grab&) = delete;
    Grab& operator=(const Grab&) = delete;

    // Three colours or more on a grid of every fourth pixel.
    bool painted() {
        if (!XShmGetImage(d_, w_, image_, 0, 0, AllPlanes)) return false;
        std::set<unsigned long> seen;
        for (int y = 0; y < image_->height; y += 4)
            for (int x = 0; x < image_->width; x += 4)
                if (seen.insert(XGetPixel(image_, x, y)).second && seen.size() >= 3) return true;
        return false;
    }

  private:
    Display* d_;
    Window w_;
    XShmSegmentInfo info_{};
    XImage* image_ = nullptr;
};

// Distinct shared objects among the files the process maps.
int sharedLibraries(pid_t pid) {
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::set<std::string> files;
    std::string line;
    while (std::getline(maps, line)) {
        const size_t slash = line.find('/');
        if (slash == std::string::npos) continue;
        const std::string path = line.substr(slash);
        if (path.find(".so") != std::string::npos) files.insert(path);
    }
    return int(files.size());
}

long residentKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            long kb = 0;
            status >> kb;
            return kb;
        }
        status.ignore(1 << 20, '\n');
    }
    return -1;
}

void end(pid_t pid) {
    kill(pid, SIGTERM);
    for (int i = 0; i < 500; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) return;
        usleep(10000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

} // namespace

int main(int argc, char** argv) {
    double idle = 3, timeout = 30;
    int first = 1;
    for (; first + 1 < argc; first += 2) {
        if (std::strcmp(argv[first], "--idle") == 0)
            idle = std::atof(argv[first + 1]);
        else if (std::strcmp(argv[first], "--timeout") == 0)
            timeout = std::atof(argv[first + 1]);
        else
            break;
    }
    if (first >= argc) {
        std::fprintf(
            stderr, "usage: first-window [--idle SECONDS] [--timeout SECONDS] COMMAND [ARG ...]\n");
        return 2;
    }
    Display* d = XOpenDisplay(nullptr);
    if (!d || !XShmQueryExtension(d)) {
        std::fprintf(stderr, "first-window: no display with shared memory images\n");
        return 2;
    }
    XSetErrorHandler(ignoreError);
    const Window root = DefaultRootWindow(d);
    XSelectInput(d, root, SubstructureNotifyMask);
    XSync(d, False);

    const auto start = Clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[first], nullptr, nullptr, argv + first, environ) != 0) {
        std::fprintf(stderr, "first-window: cannot start %s\n", argv[first]);
        return 2;
    }

    Window window = 0;
    std::unique_ptr<Grab> grab;
    double shownMs = -1;
    int libs = 0;
    while (shownMs < 0 && msSince(start) < timeout * 1000) {
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            // The first top-level window of a size a main window has; a configure changes
            // what is grabbed.
            const Window w = e.type == MapNotify         ? e.xmap.window
                             : e.type == ConfigureNotify ? e.xconfigure.window
                                                         : 0;
            if (!w || (window && w != window) || (e.type == MapNotify && e.xmap.override_redirect))
                continue;
            XWindowAttributes a{};
            if (XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable && a.width >= 64 &&
                a.height >= 64) {
                window = w;
                grab = std::make_unique<Grab>(d, w, a);
            }
        }
        if (grab) {
            if (grab->painted()) {
                shownMs = msSince(start);
                libs = sharedLibraries(pid);
                break;
            }
        }
        pollfd p{ConnectionNumber(d), POLLIN, 0};
        poll(&p, 1, 1);
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            std::fprintf(stderr, "first-window: %s ended before it showed a window\n", argv[first]);
            return 1;
        }
    }
    if (shownMs < 0) {
        std::fprintf(stderr, "first-window: no painted window from %s within %.0f s\n", argv[first],
                     timeout);
        end(pid);
        return 1;
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(idle));
    std::printf("first_window_ms=%.1f libs=%d idle_libs=%d idle_rss_kb=%ld\n", shownMs, libs,
                sharedLibraries(pid), residentKb(pid));
    std::fflush(stdout);
    end(pid);
    return 0;
}
