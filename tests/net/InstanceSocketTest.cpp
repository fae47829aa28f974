#include "platform/posix/InstanceSocket.h"
#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <unistd.h>

using namespace vandrel;

namespace {

// A name of this test's own: the abstract names are shared by every process of the namespace.
std::string name(const char* what) {
    return "vandrel-test-" + std::to_string(::getpid()) + "-" + what;
}

TEST(InstanceSocket, TheSecondStartAsksTheFirstToShowItsWindow) {
    InstanceSocket first;
    ASSERT_EQ(first.claim(name("two")), InstanceSocket::Claim::First);
    bool shown = false;
    std::thread second([&] {
        InstanceSocket again;
        EXPECT_EQ(again.claim(name("two")), InstanceSocket::Claim::Notified);
    });
    // The first browser's loop: the socket becomes readable, the request is taken.
    for (int i = 0; i < 200 && !shown; ++i) {
        shown = first.takeRequest();
        if (!shown) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    second.join();
    EXPECT_TRUE(shown);
}

// A first browser that is stopped or frozen takes no request: the second start waits for its
// answer a bounded time, not for ever, and runs without the name.
TEST(InstanceSocket, ASilentFirstBrowserIsNotWaitedForWithoutEnd) {
    InstanceSocket first;
    ASSERT_EQ(first.claim(name("silent")), InstanceSocket::Claim::First);
    const auto started = std::chrono::steady_clock::now();
    InstanceSocket again;
    EXPECT_EQ(again.claim(name("silent")), InstanceSocket::Claim::Failed);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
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
    EXPECT_FALSE(next.takeRequest()); // nobody waits: no request
}

} // namespace
