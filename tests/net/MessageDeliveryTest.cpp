/*
 * Checks that MessageDelivery hands socket calls on to an inner delivery and turns the message
 * named in pauseReads into the descriptor now watched under it. The inner delivery writes down
 * each call as text, so one comparison covers content and order.
 */
#include "net/MessageDelivery.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace vandrel;

namespace {

struct RecordingDelivery : EventDelivery {
    void setSink(EventSink* s) override { sink = s; }
    void watch(int fd, SocketMessage message, uint16_t) override {
        calls.push_back("watch " + std::to_string(fd) + " " + std::to_string(message));
    }
    void connecting(int fd) override { calls.push_back("connecting " + std::to_string(fd)); }
    void unwatch(int fd) override { calls.push_back("unwatch " + std::to_string(fd)); }
    void pause(int fd, bool paused) override {
        calls.push_back((paused ? "pause " : "resume ") + std::to_string(fd));
    }
    EventSink* sink = nullptr;
    std::vector<std::string> calls;
};

TEST(MessageDelivery, PausesTheSocketThatCurrentlyReportsAsTheMessage) {
    RecordingDelivery inner;
    MessageDelivery d(inner);
    d.pauseReads(WM_TCPSOCK, true); // nothing watched yet
    d.watch(7, WM_TCPSOCK, kFdRead | kFdConnect | kFdClose);
    d.watch(8, WM_UDPSOCK, kFdRead);
    d.connecting(7);
    d.pauseReads(WM_TCPSOCK, true);
    d.pauseReads(WM_UDPSOCK, false);
    d.unwatch(7);
    d.pauseReads(WM_TCPSOCK, false); // closed meanwhile: nothing to resume
    d.watch(7, WM_TCPSOCK, kFdRead); // the descriptor number comes back with the reconnect
    // Passed on although this new watch was never paused: the mapping follows watch and unwatch,
    // not the pause state.
    d.pauseReads(WM_TCPSOCK, false);
    // Ten calls leave eight entries, because the two pauseReads calls made while no descriptor was
    // watched reach nobody.
    EXPECT_EQ(inner.calls,
              (std::vector<std::string>{"watch 7 1690", "watch 8 1691", "connecting 7", "pause 7",
                                        "resume 8", "unwatch 7", "watch 7 1690", "resume 7"}));
}

} // namespace
