#include "platform/posix/InstanceSocket.h"
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

using namespace vandrel;

namespace {

struct InstanceSocketTest : ::testing::Test {
    InstanceSocketTest() {
        std::string pattern = testing::TempDir() + "vandrel-instance-XXXXXX";
        dir = ::mkdtemp(pattern.data());
    }
    ~InstanceSocketTest() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
    std::string path() const { return (dir / "vandrel-22001.socket").string(); }
};

TEST_F(InstanceSocketTest, TheSecondStartAsksTheFirstToShowItsWindow) {
    InstanceSocket first;
    ASSERT_EQ(first.claim(path()), InstanceSocket::Claim::First);
    bool shown = false;
    std::thread second([&] {
        InstanceSocket again;
        EXPECT_EQ(again.claim(path()), InstanceSocket::Claim::Notified);
    });
    // The first browser's loop: the socket becomes readable, the request is taken.
    for (int i = 0; i < 200 && !shown; ++i) {
        shown = first.takeRequest();
        if (!shown) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    second.join();
    EXPECT_TRUE(shown);
}

TEST_F(InstanceSocketTest, ASocketLeftByAKilledBrowserIsTakenOver) {
    {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, path().c_str());
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ::close(fd); // bound, never listening: what a kill leaves behind
    }
    InstanceSocket next;
    EXPECT_EQ(next.claim(path()), InstanceSocket::Claim::First);
    EXPECT_GE(next.fd(), 0);
}

TEST_F(InstanceSocketTest, NoSocketWhereItCannotBeMadeAndNothingElseIsReplaced) {
    std::ofstream(path()) << "not a socket";
    InstanceSocket blocked;
    EXPECT_EQ(blocked.claim(path()), InstanceSocket::Claim::Failed);
    std::ifstream kept(path());
    std::string text;
    std::getline(kept, text);
    EXPECT_EQ(text, "not a socket");
    InstanceSocket tooLong;
    EXPECT_EQ(tooLong.claim(std::string(200, 'x')), InstanceSocket::Claim::Failed);
    // Gone with its owner: the next start comes first.
    {
        InstanceSocket owner;
        ASSERT_EQ(owner.claim((dir / "b.socket").string()), InstanceSocket::Claim::First);
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "b.socket"));
}

} // namespace
