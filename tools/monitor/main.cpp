// vandrel-monitor: a stand-in debug monitor. Answers the program's hello and prints its traces.
#include "platform/posix/PollLoop.h"
#include "tools/common/Lab.h"
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

using namespace vandrel;
using namespace vandrel::lab;

namespace {

const char* const kHelp = R"(usage: vandrel-monitor [--listen ADDR:PORT]

A stand-in debug monitor for Vandrel. It listens for datagrams on 127.0.0.1:2666
(or ADDR:PORT; port 0 lets the system choose, printed as "listening"), answers
the program's hello (the one byte 01) with the activation (the one byte 02),
and prints every other datagram as one trace line with the time of day:
  12:34:56.789 Connecting to RUDedoda
Code page 1251 text is shown as UTF-8, control bytes as \xHH.
)";

std::string timeOfDay() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t seconds = system_clock::to_time_t(now);
    // Milliseconds since the epoch modulo 1000 leave the part within the second: 1700000000789
    // gives 789. Both parts come from the same now, so they describe one instant.
    auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", local.tm_hour, local.tm_min,
                  local.tm_sec, int(ms));
    return text;
}

// Drains the socket, taking at most 64 datagrams per call so that a flood cannot hold the loop
// here forever.
void onReadable(int fd) {
    // Larger than the biggest UDP payload over IPv4 (65507 bytes), so no datagram is cut short.
    // Being static keeps it off the stack but makes the function non-reentrant.
    static char buf[65536];
    for (int round = 0; round < 64; ++round) {
        sockaddr_in from{};
        socklen_t len = sizeof from;
        ssize_t n = recvfrom(fd, buf, sizeof buf, 0, sa(from), &len);
        // The usual way out: on the non-blocking socket an empty queue fails with EAGAIN. Other
        // errors also end the round silently. An empty datagram gives 0 and is printed as an empty
        // trace.
        if (n < 0) return;
        std::string data(buf, size_t(n));
        // The whole datagram must be this one byte; 01 followed by anything else is printed as a
        // trace.
        if (data == "\x01") {
            sendto(fd, "\x02", 1, 0, sa(from), sizeof from);
            say(timeOfDay() + " hello from " + endpoint(from) + ", activated");
        } else {
            say(timeOfDay() + " " + printable(data));
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    sockaddr_in address = *parseEndpoint("127.0.0.1:2666");
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help") {
            std::fputs(kHelp, stdout);
            return 0;
        }
        std::optional<sockaddr_in> e;
        if (arg == "--listen" && i + 1 < argc)
            e = parseEndpoint(argv[++i]);
        else if (arg.rfind("--listen=", 0) == 0)
            e = parseEndpoint(arg.substr(9));
        else {
            std::fprintf(stderr, "vandrel-monitor: unknown option %s (see --help)\n", argv[i]);
            return 2;
        }
        if (!e) {
            std::fprintf(stderr, "vandrel-monitor: --listen needs ADDR:PORT (see --help)\n");
            return 2;
        }
        address = *e;
    }
    // SOCK_NONBLOCK is essential: onReadable reads until recvfrom fails, and would otherwise block
    // after the last datagram.
    int fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0 || bind(fd, sa(address), sizeof address) != 0) {
        std::fprintf(stderr, "vandrel-monitor: cannot bind %s: %s\n", endpoint(address).c_str(),
                     std::strerror(errno));
        return 1;
    }
    socklen_t len = sizeof address;
    // Replaces a requested port 0 with the port the system chose, so it must come after bind and
    // before the address is printed.
    getsockname(fd, sa(address), &len);
    PollLoop loop;
    loop.watchRaw(fd, POLLIN, [fd](short) { onReadable(fd); });
    say("listening " + endpoint(address));
    say("ready");
    for (;;)
        loop.runOnce(-1);
}
