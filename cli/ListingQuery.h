#pragma once
// The headless front end on the network session: one listing with its pings, then done.
#include "cli/CommandLine.h"
#include "core/State.h"
#include "net/Session.h"
#include "platform/posix/MonotonicClock.h"
#include "platform/posix/PollLoop.h"
#include <optional>
#include <string>
#include <vector>

namespace vandrel {

struct ListingResult {
    enum Status { Complete = 0, Failed = 1, TimedOut = 3 };
    Status status = Complete;
    std::vector<Server> rows; // sorted and filtered as the options say
    int32_t players = 0;      // of the rows, as the window's caption counts them
    std::string message;      // for stderr, when the status is not Complete
};

class ListingQuery : SessionObserver, ReadYield {
  public:
    // Runs on the loop, which may watch other descriptors too.
    ListingQuery(ListingOptions options, PollLoop& loop);
    ListingQuery(const ListingQuery&) = delete;
    ListingQuery& operator=(const ListingQuery&) = delete;

    // Connects, lists and pings until the listing is complete and every probe has its answer
    // or the wait for pings has ended, a connection problem ends it, or the timeout does.
    ListingResult run();

  private:
    bool done() const;
    ListingResult result(ListingResult::Status status, std::string message);

    void listEnded() override;
    void connectFailed(uint16_t code) override;
    void disconnected() override;
    void yieldAfterRead() override { loop_.runOnce(0); }
    void failed(std::string why);
    // The 100 ms tick of the window: among its duties, the probes that the send rate held back.
    void tick();
    void waitForPings();

    ListingOptions options_;
    State state_;
    MonotonicClock clock_;
    PollLoop& loop_;
    LiveSockets sockets_;
    Session session_;
    bool listed_ = false;
    bool pingWaitOver_ = false;
    // The loop may outlive the query: its timers go with it.
    std::optional<PollLoop::TimerId> tick_, pingWait_;
    std::string failure_;
};

} // namespace vandrel
