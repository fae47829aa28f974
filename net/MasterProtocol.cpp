#include "net/MasterProtocol.h"
#include <algorithm>
#include <string_view>

namespace vandrel {

namespace {
constexpr auto npos = std::string::npos;

size_t shortFind(const std::string& buf, size_t pos) {
    for (; pos < buf.size(); ++pos)
        if (buf[pos] == '\n') return pos;
    return npos;
}
} // namespace

void MasterProtocol::processMessage(const std::string& data) {
    std::string& buf = pending_;
    // Start-up empties Pending between calls; what was scanned of it is gone then.
    if (buf.size() != knownSize_) scanFrom_ = 0;
    head_ = 0;
    struct Finish {
        MasterProtocol& p;
        ~Finish() { p.finishFraming(); }
    } finish{*this};
    buf += data;
    knownSize_ = buf.size();
    for (size_t lf; (lf = findLfNul()) != npos;)
        handleMessage(lf);
}

// Position of the first LF NUL at or after head_, resuming where the last search stopped.
size_t MasterProtocol::findLfNul() {
    const std::string& buf = pending_;
    if (buf.size() < knownSize_) head_ = scanFrom_ = 0; // emptied meanwhile
    knownSize_ = buf.size();
    size_t pos = std::max(head_, scanFrom_);
    while (pos < buf.size()) {
        // Chunks are often tiny: a plain scan beats a library call for a handful of bytes.
        const size_t lf = buf.size() - pos < 32 ? shortFind(buf, pos) : buf.find('\n', pos);
        if (lf == npos) {
            pos = buf.size();
        } else if (lf + 1 == buf.size()) {
            pos = lf; // its NUL may come with the next chunk
            break;
        } else if (buf[lf + 1] == '\0') {
            scanFrom_ = lf;
            return lf;
        } else {
            pos = lf + 1;
        }
    }
    scanFrom_ = pos;
    return npos;
}

// The message at head_, whose first LF NUL starts at lfAt. Its bytes are consumed before any
// handler runs.
void MasterProtocol::handleMessage(size_t lfAt) {
    const std::string& buf = pending_;
    const size_t start = head_;
    const auto consume = [&](size_t n) { head_ = std::min(start + n, buf.size()); };
    switch (buf[start]) {
    case 'E':
        consume(3);
        d_.trace.debugLog("--Server check complete");
        d_.trace.debugLog("Refresh is half-enabled 2");
        longCapped_ = false;
        d_.reports.listEnded();
        break;
    case 'K':
        consume(3);
        d_.trace.debugLog("Ping?Pong!");
        break;
    case 'L': {
        const size_t length = lfAt + 1 - start;
        consume(length + 1);
        if (!recordFits(length) || !roomForRecord()) break;
        const std::string record = buf.substr(start, length);
        d_.trace.debugLog("  Server information recieved");
        d_.reports.serverListed(serverFromRecord(record));
        break;
    }
    case 'V': {
        // Version characters that are not in the buffer count as absent.
        const std::string version = buf.substr(start + 1, 3);
        consume(6);
        d_.trace.debugLog("  NFK Version recieved");
        d_.reports.versionReceived(version);
        break;
    }
    default:
        // A kind this client does not know: skip it whole.
        consume(lfAt + 2 - start);
    }
}

void MasterProtocol::finishFraming() {
    std::string& buf = pending_;
    const size_t head = std::min(head_, buf.size());
    if (head > 0) buf.erase(0, head);
    scanFrom_ = scanFrom_ > head ? scanFrom_ - head : 0;
    if (buf.size() > kPendingCap) {
        // No message is this long. One byte of no known kind stands in for the dropped ones,
        // so the rest of that message is skipped through its LF NUL; a last LF is kept, as
        // its NUL may be the next byte to arrive.
        const bool lfLast = buf.back() == '\n';
        buf.assign(1, '\0');
        if (lfLast) buf += '\n';
        scanFrom_ = 1;
    }
    scanFrom_ = std::min(scanFrom_, buf.size());
    head_ = 0;
    knownSize_ = buf.size();
}

bool MasterProtocol::recordFits(size_t length) {
    if (length <= kMaxRecord) return true;
    if (!longCapped_) d_.trace.debugLog("Server record too long, dropped");
    longCapped_ = true;
    return false;
}

bool MasterProtocol::roomForRecord() {
    const auto& servs = d_.list.servs();
    if (servs.empty()) rowsCapped_ = false; // a new listing
    if (servs.size() < kMaxRows) return true;
    if (!rowsCapped_) d_.trace.debugLog("Server list is full, the rest of the listing is dropped");
    rowsCapped_ = true;
    return false;
}

Server serverFromRecord(const std::string& record) {
    std::string_view rest(record);
    rest.remove_prefix(std::min<size_t>(1, rest.size())); // the 'L'
    // A field ends at the next CR; without one it is empty and nothing is taken.
    const auto cut = [&rest] {
        const size_t cr = rest.find('\r');
        if (cr == npos) return std::string();
        std::string field(rest.substr(0, cr));
        rest.remove_prefix(cr + 1);
        return field;
    };
    // Characters past the end of a short record count as absent.
    const auto charAt = [&rest](size_t i) {
        return i < rest.size() ? std::string(1, rest[i]) : std::string();
    };
    Server serv;
    serv.ip = cut();
    serv.hostname = cut();
    serv.map = cut();
    serv.type = rest.empty() ? std::string() : typeFromCode(rest[0]);
    serv.load = charAt(2) + "/" + charAt(4);
    return serv;
}

} // namespace vandrel
