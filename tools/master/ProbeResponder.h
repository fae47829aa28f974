#pragma once
// The game servers' side of the ping: one UDP socket per server address answers the probe
// after that server's delay; silent servers never answer.
#include "platform/posix/PollLoop.h"
#include "tools/master/ServerFile.h"
#include <string>
#include <vector>

namespace vandrel::lab {

class ProbeResponder {
  public:
    explicit ProbeResponder(PollLoop& loop) : loop_(loop) {}
    ~ProbeResponder();
    ProbeResponder(const ProbeResponder&) = delete;
    ProbeResponder& operator=(const ProbeResponder&) = delete;

    // Binds every distinct address on port; with port 0 the first bind chooses it and the
    // others follow. Returns the port, or throws std::runtime_error. A server listed twice
    // answers with the delay of its first line.
    uint16_t start(const std::vector<GameServer>& servers, uint16_t port);

  private:
    struct Responder {
        int fd;
        std::string address;
        std::optional<uint32_t> delayMs;
    };
    void onReadable(size_t index);

    // Answers waiting to be sent, bounded so that a probe flood cannot grow memory for ever.
    static constexpr size_t kMaxPending = 100000;

    PollLoop& loop_;
    std::vector<Responder> responders_;
    size_t pending_ = 0;
};

} // namespace vandrel::lab
