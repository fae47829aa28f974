#include "cli/ListingQuery.h"
#include <cstdio>

namespace vandrel {

namespace {

ListingOptions headless(ListingOptions options) {
    options.debugMonitor = false;
    return options;
}

std::string seconds(uint32_t ms) {
    char text[32];
    std::snprintf(text, sizeof text, "%g s", ms / 1000.0);
    return text;
}

} // namespace

ListingQuery::ListingQuery(ListingOptions options, PollLoop& loop)
    : options_(headless(std::move(options))), loop_(loop), sockets_(loop_, options_),
      session_({state_.list, state_.settings, clock_, *this, *this}, sockets_, options_) {}

ListingResult ListingQuery::run() {
    // Ports of the system's choosing: the window may hold its own meanwhile.
    session_.startUp(LocalPorts{0, 0});
    if (sockets_.net.tcpSocket() < 0 || sockets_.net.udpSocket() < 0)
        return result(ListingResult::Failed,
                      "cannot open the sockets: " + sockets_.net.errorText());
    session_.connect();
    tick();
    const bool ended = loop_.runUntil([this] { return done(); }, int(options_.timeoutMs));
    for (auto* timer : {&tick_, &pingWait_})
        if (*timer) loop_.cancel(**timer);
    session_.shutDown();
    if (!failure_.empty())
        return result(ListingResult::Failed, "master " + options_.masterHost + ": " + failure_);
    if (ended || session_.link().listingComplete()) return result(ListingResult::Complete, "");
    const std::string after = "after " + seconds(options_.timeoutMs);
    if (!session_.link().connected())
        return result(ListingResult::TimedOut,
                      "master " + options_.masterHost + ": no answer " + after);
    return result(ListingResult::TimedOut,
                  "master " + options_.masterHost + ": the listing was not complete " + after +
                      "; printed the " + std::to_string(state_.list.servs().size()) +
                      " servers that arrived");
}

bool ListingQuery::done() const {
    if (!failure_.empty()) return true;
    if (!listed_) return false;
    return pingWaitOver_ || session_.ping().unanswered() == 0;
}

void ListingQuery::listEnded() {
    if (listed_ || !session_.link().listingComplete()) return;
    listed_ = true;
    // What the master says from now on is not part of this listing: a close after its end
    // must not take the servers away while their pings come in.
    sockets_.delivery.pauseReads(WM_TCPSOCK, true);
    waitForPings();
}

void ListingQuery::tick() {
    session_.connection().tick();
    tick_ = loop_.after(Connection::kTickMs, [this] { tick(); });
}

// The wait for pings counts from the last probe sent: probes the rate held back go out with
// the 100 ms ticks, after the end of the listing.
void ListingQuery::waitForPings() {
    if (session_.ping().holding()) {
        pingWait_ = loop_.after(Connection::kTickMs, [this] { waitForPings(); });
        return;
    }
    pingWait_ = loop_.after(options_.pingWaitMs, [this] {
        pingWait_.reset();
        pingWaitOver_ = true;
    });
}

// The window's notices for the same events, as users know them.
void ListingQuery::connectFailed(uint16_t code) {
    failed("Error " + std::to_string(code));
}

void ListingQuery::disconnected() {
    failed("Disconnected from ROREdedir");
}

void ListingQuery::failed(std::string why) {
    if (!listed_ && failure_.empty()) failure_ = std::move(why);
}

ListingResult ListingQuery::result(ListingResult::Status status, std::string message) {
    ListingResult r;
    r.status = status;
    r.message = std::move(message);
    if (status == ListingResult::Failed) return r;
    ServerList& list = state_.list;
    if (options_.sortColumn) list.sort(*options_.sortColumn, options_.reverse);
    list.setFilterMask(options_.hideMask);
    list.catchUp(false);
    r.rows = list.shownServs().rows();
    r.players = playerTotal(r.rows);
    return r;
}

} // namespace vandrel
