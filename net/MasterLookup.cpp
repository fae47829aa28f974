#include "net/MasterLookup.h"
#include "platform/ports/SocketCalls.h"
#include <system_error>
#include <thread>

namespace vandrel {

namespace {

// One datagram per finished lookup, from a worker to the GUI side of the same process.
struct Answer {
    uint64_t id;
    uint32_t address;
    bool found;
};

std::optional<uint32_t> firstIpv4(const std::string& name, int flags) {
    // Windows' getaddrinfo takes an empty name for the local host's.
    if (name.empty()) return std::nullopt;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = flags;
    addrinfo* found = nullptr;
    if (getaddrinfo(name.c_str(), nullptr, &hints, &found) != 0 || !found) return std::nullopt;
    uint32_t address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
    freeaddrinfo(found);
    return address;
}

} // namespace

std::optional<uint32_t> lookUpIpv4(const std::string& name) {
    return firstIpv4(name, 0);
}

std::optional<uint32_t> numericIpv4(const std::string& name) {
    return firstIpv4(name, AI_NUMERICHOST);
}

MasterLookup::MasterLookup(EventDelivery& delivery, NameLookup lookUp)
    : delivery_(delivery), lookUp_(std::move(lookUp)) {}

// A worker still waiting for its name server keeps its own end of the pair; what it sends
// then goes nowhere.
MasterLookup::~MasterLookup() {
    if (readEnd_ < 0) return;
    delivery_.unwatch(readEnd_);
    closeSocket(readEnd_);
    closeSocket(writeEnd_);
}

bool MasterLookup::start(const std::string& name) {
    ++current_;
    if (running_) {
        waiting_ = name;
        return true;
    }
    return launch(name);
}

void MasterLookup::abandon() {
    ++current_;
    waiting_.reset();
}

std::optional<LookupResult> MasterLookup::take() {
    Answer answer{};
    if (readEnd_ < 0 ||
        recv(readEnd_, reinterpret_cast<char*>(&answer), sizeof answer, kDontWait) != sizeof answer)
        return std::nullopt;
    running_ = false;
    if (answer.id == current_)
        return LookupResult{answer.found ? std::optional(answer.address) : std::nullopt};
    if (!waiting_) return std::nullopt;
    std::string name = std::move(*waiting_);
    waiting_.reset();
    if (!launch(name)) return LookupResult{};
    return std::nullopt;
}

bool MasterLookup::launch(const std::string& name) {
    if (readEnd_ < 0) {
        int pair[2];
        if (!localSocketPair(pair)) return false;
        readEnd_ = pair[0];
        writeEnd_ = pair[1];
        delivery_.watch(readEnd_, WM_RESOLVED, kFdRead);
    }
    int own = duplicateSocket(writeEnd_);
    if (own < 0) return false;
    // The worker has copies of all it uses: nothing of the GUI side is touched from there.
    auto work = [lookUp = lookUp_, name, id = current_, own] {
        std::optional<uint32_t> address = lookUp(name);
        const Answer answer{id, address.value_or(0), address.has_value()};
        send(own, reinterpret_cast<const char*>(&answer), sizeof answer, kNoSignal);
        closeSocket(own);
    };
    try {
        std::thread(std::move(work)).detach();
    } catch (const std::system_error&) {
        closeSocket(own);
        return false;
    }
    running_ = true;
    return true;
}

} // namespace vandrel
