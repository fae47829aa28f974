// The instance's name and window, and the sockets of the lookup's wake-up.
#include "platform/ports/SocketCalls.h"
#include "platform/win32/InstanceWindow.h"
#include <gtest/gtest.h>
#include <windows.h>

namespace vandrel::test {
namespace {

TEST(InstanceWindow, ALaterStartIsAnsweredByTheFirst) {
    int asked = 0;
    InstanceWindow first;
    ASSERT_EQ(first.claim("vandrel-test-1"), InstanceWindow::Claim::First);
    // The handler is set before the second claim, which is what sets off the request.
    first.onRequest([&] { ++asked; });
    {
        InstanceWindow second;
        EXPECT_EQ(second.claim("vandrel-test-1"), InstanceWindow::Claim::Notified);
    }
    // The test runs no event loop of its own, so the request must have reached the handler by now.
    EXPECT_EQ(asked, 1);
    InstanceWindow other;
    EXPECT_EQ(other.claim("vandrel-test-2"), InstanceWindow::Claim::First) << "another port";
}

TEST(InstanceWindow, TheNameGoesWithItsHolder) {
    {
        InstanceWindow first;
        ASSERT_EQ(first.claim("vandrel-test-3"), InstanceWindow::Claim::First);
    }
    // The first holder was destroyed at the end of the inner block, which frees the name.
    InstanceWindow again;
    EXPECT_EQ(again.claim("vandrel-test-3"), InstanceWindow::Claim::First);
}

TEST(LocalSocketPair, EachEndTakesDatagramsOnlyFromTheOther) {
    // Declared ahead of the sockets, as Winsock must be started before any socket call and stay up
    // until the last.
    const SocketLibrary library;
    int ends[2];
    ASSERT_TRUE(localSocketPair(ends));
    const int stranger = openSocket(SOCK_DGRAM);
    sockaddr_in at{};
    socklen_t length = sizeof at;
    getsockname(ends[0], reinterpret_cast<sockaddr*>(&at), &length);
    // Sent before the real answer, so it would be read first if the socket took it.
    sendto(stranger, "forged", 6, 0, reinterpret_cast<sockaddr*>(&at), sizeof at);
    const int copy = duplicateSocket(ends[1]);
    ASSERT_GE(copy, 0);
    send(copy, "answer", 6, 0);
    closeSocket(copy);
    // A lost answer then fails the test after two seconds instead of hanging it.
    setReceiveTimeout(ends[0], 2000);
    char got[16] = {};
    // "forged" is six bytes long too; only the text below tells the two apart.
    EXPECT_EQ(recv(ends[0], got, sizeof got, 0), 6);
    EXPECT_EQ(std::string(got), "answer");
    setNonBlocking(ends[0]);
    EXPECT_LT(recv(ends[0], got, sizeof got, 0), 0) << "the stranger's datagram was not taken";
    EXPECT_TRUE(wouldBlock(socketError()));
    for (int fd : {ends[0], ends[1], stranger})
        closeSocket(fd);
}

TEST(PollSockets, WithNoneItWaits) {
    const auto start = GetTickCount64();
    EXPECT_EQ(pollSockets(nullptr, 0, 50), 0);
    // The tick count moves in coarse steps, so a wait of 50 ms may measure a little less.
    EXPECT_GE(GetTickCount64() - start, 40u);
}

} // namespace
} // namespace vandrel::test
