#pragma once
// The stand-in master's TCP side: accepts clients one after another or side by side, answers
// their requests and cuts, delays or drops its replies as the options say.
#include "platform/posix/PollLoop.h"
#include "tools/master/ServerFile.h"
#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <netinet/in.h>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace vandrel::lab {

struct MasterOptions {
    sockaddr_in listen{};
    enum class Mode { Serve, Refuse, Ignore } mode = Mode::Serve;
    std::string version = "076"; // three characters of the 'V' reply
    uint32_t chunk = 0;          // reply chunk size; 0: whole replies
    bool randomChunks = false;   // chunks of 1 to 64 bytes
    uint32_t chunkGapMs = 1;     // pause between chunks, so that the client reads them apart
    uint32_t seed = 1;
    uint32_t delayMs = 0; // before each reply
    std::optional<uint32_t> closeAfterMs;
    bool closeAfterList = false;
    // Send only the first N records of a listing, without its end, then close.
    std::optional<uint32_t> cutListingAfter;
    // The reply to "?G" as these bytes instead of the servers' records (hostile masters).
    std::optional<std::string> listingBytes;
    // The servers as they are now, asked for at every listing (a test changes them between
    // two); none: those given at the start. May throw ServerFileError: the last ones stay.
    std::function<std::vector<GameServer>()> reread;
};

class MasterServer {
  public:
    MasterServer(PollLoop& loop, MasterOptions options, std::vector<GameServer> servers);
    ~MasterServer();
    MasterServer(const MasterServer&) = delete;
    MasterServer& operator=(const MasterServer&) = delete;

    // Listens unless refusing; returns the address in use. Throws std::runtime_error.
    sockaddr_in start();

  private:
    using Time = std::chrono::steady_clock::time_point;
    struct Piece {
        Time due;
        std::string bytes;
        bool closeAfter;
    };
    struct Client {
        uint64_t id;
        int fd;
        std::string peer;
        std::string in;
        std::deque<Piece> out;
        size_t sent = 0;   // of the first piece
        size_t queued = 0; // bytes of all pieces
        PollLoop::TimerId pumpTimer = 0;
        PollLoop::TimerId closeTimer = 0;
    };

    void acceptClients();
    void onReady(uint64_t id, short revents);
    void handle(Client& c, const std::string& request);
    void makeListing();
    void reply(Client& c, const std::string& bytes, bool closeAfter);
    // Sends what is due and waits for the rest; may drop the client.
    void pump(uint64_t id);
    void drop(uint64_t id, const std::string& why);
    size_t nextChunk();

    // A client that sends this much without a line end, or lets this much of its replies
    // pile up unread, is dropped (10,000 records at the browser's record cap are 40 MB).
    static constexpr size_t kMaxRequest = 4096;
    static constexpr size_t kMaxQueued = 64 << 20;

    PollLoop& loop_;
    MasterOptions options_;
    std::vector<GameServer> servers_;
    std::string listing_;
    int listener_ = -1;
    uint64_t nextId_ = 1;
    std::map<uint64_t, Client> clients_;
    std::mt19937 random_;
};

} // namespace vandrel::lab
