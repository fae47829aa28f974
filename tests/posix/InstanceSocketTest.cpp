#include "platform/posix/InstanceSocket.h"
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace vandrel;
using namespace std::chrono_literals;

namespace {

constexpr uid_t kStranger = 12345; // a uid that no account has

// A name of this test's own: the abstract names are shared by every process of the namespace.
// (Its children take the parent's.)
std::string name(const char* what) {
    return "vandrel-test-" + std::to_string(::getpid()) + "-" + what;
}

sockaddr_un addressOf(const std::string& name) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path + 1, name.data(), name.size());
    return address;
}

// A connection to the name, made without waiting; -1 when the backlog is full.
int connectTo(const std::string& name) {
    const sockaddr_un address = addressOf(name);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address),
                  socklen_t(offsetof(sockaddr_un, sun_path) + 1 + name.size())) == 0)
        return fd;
    ::close(fd);
    return -1;
}

// The first browser's loop for a while: takes what its socket has whenever it is readable.
// True when a start asked for the window.
bool serve(
    InstanceSocket& first, std::chrono::milliseconds time,
    const std::function<bool()>& done = [] { return false; }) {
    bool shown = false;
    for (const auto end = std::chrono::steady_clock::now() + time;
         std::chrono::steady_clock::now() < end && !done();) {
        pollfd ready{first.fd(), POLLIN, 0};
        if (::poll(&ready, 1, 10) > 0) shown = first.takeRequests() || shown;
    }
    return shown;
}

// What came back on a connection by now: an answer, its close, or nothing yet.
enum class Back { Nothing, Answer, Closed };
Back backOn(int fd, int waitMs = 0) {
    pollfd ready{fd, POLLIN, 0};
    if (::poll(&ready, 1, waitMs) <= 0) return Back::Nothing;
    char byte;
    return ::recv(fd, &byte, 1, MSG_DONTWAIT) > 0 ? Back::Answer : Back::Closed;
}

// Runs what as another user in a child process; its exit status, or -1 past the time.
int asStranger(const std::function<int()>& what, std::chrono::seconds time = 10s) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(kStranger) != 0 || ::setuid(kStranger) != 0)
            ::_exit(100);
        ::_exit(what());
    }
    int status = 0;
    for (const auto end = std::chrono::steady_clock::now() + time;
         std::chrono::steady_clock::now() < end;) {
        if (::waitpid(child, &status, WNOHANG) == child)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(10ms);
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    return -1;
}

TEST(InstanceSocket, TheSecondStartAsksTheFirstToShowItsWindow) {
    InstanceSocket first;
    ASSERT_EQ(first.claim(name("two")), InstanceSocket::Claim::First);
    std::atomic<bool> asked = false;
    std::thread second([&] {
        InstanceSocket again;
        EXPECT_EQ(again.claim(name("two")), InstanceSocket::Claim::Notified);
        asked = true;
    });
    const bool shown = serve(first, 5s, [&] { return bool(asked); });
    second.join();
    EXPECT_TRUE(shown);
}

// A first browser that is stopped or frozen takes no request, and a listener whose backlog is
// full takes no connection: the second start waits a bounded time, not for ever, and runs
// without the name.
TEST(InstanceSocket, AListenerThatDoesNotAnswerHoldsTheStartABoundedTime) {
    InstanceSocket silentFirst;
    ASSERT_EQ(silentFirst.claim(name("silent")), InstanceSocket::Claim::First);
    const int full = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_un address = addressOf(name("full"));
    ASSERT_EQ(::bind(full, reinterpret_cast<const sockaddr*>(&address),
                     socklen_t(offsetof(sockaddr_un, sun_path) + 1 + name("full").size())),
              0);
    ASSERT_EQ(::listen(full, 0), 0);
    std::vector<int> waiting;
    for (int fd; (fd = connectTo(name("full"))) >= 0;)
        waiting.push_back(fd);
    ASSERT_FALSE(waiting.empty());

    for (const std::string& which : {name("silent"), name("full")}) {
        SCOPED_TRACE(which);
        // In a child: a start that waits for ever would hold the test.
        const pid_t child = ::fork();
        if (child == 0) {
            InstanceSocket again;
            ::_exit(again.claim(which) == InstanceSocket::Claim::Held ? 0 : 1);
        }
        int status = -1;
        const auto started = std::chrono::steady_clock::now();
        while (::waitpid(child, &status, WNOHANG) == 0 &&
               std::chrono::steady_clock::now() - started < 10s)
            std::this_thread::sleep_for(10ms);
        if (std::chrono::steady_clock::now() - started >= 10s) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            ADD_FAILURE() << "the start still waits after 10 s";
        } else {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
    }
    for (int fd : waiting)
        ::close(fd);
    ::close(full);
}

// Another user may listen on the name, or connect to it; neither is a browser of this one's.
TEST(InstanceSocket, AnotherUsersSocketIsNoBrowserOfOurs) {
    if (::getuid() != 0) GTEST_SKIP() << "needs root for a second user";
    // Its listener gets no request, and the start runs without the name.
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    const std::string held = name("held");
    std::thread listener([&] {
        EXPECT_EQ(asStranger([&] {
                      const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
                      const sockaddr_un address = addressOf(held);
                      if (::bind(fd, reinterpret_cast<const sockaddr*>(&address),
                                 socklen_t(offsetof(sockaddr_un, sun_path) + 1 + held.size())) ||
                          ::listen(fd, 4))
                          return 2;
                      (void)!::write(pipe[1], "l", 1);
                      const int peer = ::accept(fd, nullptr, nullptr);
                      pollfd sent{peer, POLLIN, 0};
                      char byte;
                      // Closed without a word is right; a request is not.
                      return ::poll(&sent, 1, 3000) > 0 && ::recv(peer, &byte, 1, 0) > 0 ? 1 : 0;
                  }),
                  0);
    });
    char byte;
    ASSERT_EQ(::read(pipe[0], &byte, 1), 1);
    InstanceSocket start;
    EXPECT_EQ(start.claim(held), InstanceSocket::Claim::Held);
    EXPECT_EQ(start.fd(), -1);
    listener.join();
    ::close(pipe[0]);
    ::close(pipe[1]);

    // Its request is closed unanswered, and the window stays where it is.
    InstanceSocket first;
    const std::string running = name("first");
    ASSERT_EQ(first.claim(running), InstanceSocket::Claim::First);
    std::atomic<bool> ended = false;
    std::thread asker([&] {
        EXPECT_EQ(asStranger([&] {
                      const int fd = connectTo(running);
                      if (fd < 0) return 2;
                      // It may be closed before the request goes.
                      if (::send(fd, "show\n", 5, MSG_NOSIGNAL) != 5) return 0;
                      return backOn(fd, 3000) == Back::Closed ? 0 : 1;
                  }),
                  0);
        ended = true;
    });
    const bool shown = serve(first, 10s, [&] { return bool(ended); });
    asker.join();
    EXPECT_FALSE(shown);
}

// Connections that say nothing, or the wrong thing, hold neither the window nor the
// descriptors: they never make the first browser wait, few are kept, and none for long.
TEST(InstanceSocket, SilentAndWrongConnectionsAreBounded) {
    InstanceSocket first;
    ASSERT_EQ(first.claim(name("flood")), InstanceSocket::Claim::First);
    std::vector<int> silent;
    while (silent.size() < 40) {
        const int fd = connectTo(name("flood"));
        if (fd >= 0)
            silent.push_back(fd);
        else
            serve(first, 20ms);
    }
    serve(first, 100ms);
    size_t kept = 0;
    for (int fd : silent)
        kept += backOn(fd) == Back::Nothing;
    EXPECT_LE(kept, 8u);

    // A wrong word is closed unanswered; a request in pieces is a request.
    const int wrong = connectTo(name("flood"));
    const int pieces = connectTo(name("flood"));
    ASSERT_GE(wrong, 0);
    ASSERT_GE(pieces, 0);
    ASSERT_EQ(::send(wrong, "hide\n", 5, MSG_NOSIGNAL), 5);
    ASSERT_EQ(::send(pieces, "sh", 2, MSG_NOSIGNAL), 2);
    EXPECT_FALSE(serve(first, 100ms));
    EXPECT_EQ(backOn(wrong), Back::Closed);
    EXPECT_EQ(backOn(pieces), Back::Nothing);
    ASSERT_EQ(::send(pieces, "ow\n", 3, MSG_NOSIGNAL), 3);
    EXPECT_TRUE(serve(first, 100ms));
    EXPECT_EQ(backOn(pieces), Back::Answer);

    // The silent ones go after a short while.
    const auto allClosed = [&] {
        for (int fd : silent)
            if (backOn(fd) == Back::Nothing) return false;
        return true;
    };
    serve(first, 5s, allClosed);
    EXPECT_TRUE(allClosed());
    // And with nothing left to do, the socket stops asking for it.
    serve(first, 50ms);
    pollfd idle{first.fd(), POLLIN, 0};
    EXPECT_EQ(::poll(&idle, 1, 0), 0);
    for (int fd : silent)
        ::close(fd);
    ::close(wrong);
    ::close(pieces);
}

TEST(InstanceSocket, TheNameGoesWithItsOwnerAndOtherNamesAreApart) {
    {
        InstanceSocket owner;
        ASSERT_EQ(owner.claim(name("gone")), InstanceSocket::Claim::First);
        InstanceSocket otherPorts;
        EXPECT_EQ(otherPorts.claim(name("other")), InstanceSocket::Claim::First);
    }
    // Closed, or killed: nothing is left behind for the next start.
    InstanceSocket next;
    EXPECT_EQ(next.claim(name("gone")), InstanceSocket::Claim::First);
    EXPECT_GE(next.fd(), 0);
    InstanceSocket tooLong;
    EXPECT_EQ(tooLong.claim(std::string(200, 'x')), InstanceSocket::Claim::Failed);
    EXPECT_FALSE(next.takeRequests()); // nobody waits: no request
}

} // namespace
