// The master's stream, cut where the fuzzer chooses: what is framed may not depend on the
// cut, and the bytes held back between reads stay within the cap.
#include "tests/support/ProtocolRig.h"
#include <algorithm>
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>

using namespace vandrel;
using namespace vandrel::test;

// Trades the buffer of the unframed bytes, emptied, for `storage` (emptied as well), between
// calls: the capacity stays from one protocol to the next.
struct vandrel::test::MasterProtocolPeer {
    static void swapBuffer(MasterProtocol& proto, std::string& storage) {
        proto.reset();
        storage.clear();
        proto.pending_.swap(storage);
    }
};

namespace {

// Buffers of a megabyte and more are kept from one input to the next: under the sanitizers
// each new one is mapped, faulted in page by page and unmapped again, which took most of the
// time of a run.
struct Kept {
    std::string stream, chunk, pending;
};

struct Run : ProtocolRig {
    // With `kept`, the unframed bytes start empty in a buffer of earlier runs.
    explicit Run(std::string* kept = nullptr) : kept_(kept) {
        if (kept_) MasterProtocolPeer::swapBuffer(proto, *kept_);
    }
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;
    ~Run() {
        if (kept_) MasterProtocolPeer::swapBuffer(proto, *kept_);
    }
    void feed(const std::string& chunk) {
        proto.processMessage(chunk);
        if (proto.pending().size() > MasterProtocol::kPendingCap) std::abort();
    }

  private:
    std::string* kept_;
};

void expect(bool ok) {
    if (!ok) std::abort();
}

// A fixed-length message ('V', 'E', 'K') whose LF NUL comes before its length ends takes as
// many of the bytes after it as the buffer holds by then: only where there is none is the
// outcome the same for every cut.
bool framesAlikeForEveryCut(const std::string& stream) {
    using namespace std::string_literals;
    for (size_t at = 0;;) {
        const size_t lf = stream.find("\n\0"s, at);
        if (lf == std::string::npos) return true;
        const char kind = stream[at];
        const size_t length = kind == 'V' ? 6 : kind == 'E' || kind == 'K' ? 3 : lf + 2 - at;
        if (at + length > lf + 2) return false;
        at += length;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    // The cut: up to 32 chunk lengths, then the stream. Now and then the stream starts with
    // a message longer than the cap on held bytes (the stream without its line ends, over
    // and over), cut in chunks of kilobytes: a megabyte a byte at a time would take a second
    // and leave the fuzzer little time for anything else.
    std::vector<size_t> cuts(in.ConsumeIntegralInRange<size_t>(0, 32));
    for (size_t& cut : cuts)
        cut = in.ConsumeIntegralInRange<size_t>(0, 300);
    const bool big = in.ConsumeIntegralInRange(0, 63) == 63;
    const std::string piece = in.ConsumeRemainingBytesAsString();
    static Kept kept;
    std::string& stream = kept.stream;
    stream.clear();
    size_t unit = 1;
    if (big && !piece.empty()) {
        // One record: short fixed-length kinds repeated to a megabyte would be a third of a
        // million messages, seconds of a run for what a few of them show.
        stream = "L" + piece;
        std::replace(stream.begin(), stream.end(), '\n', ' ');
        while (stream.size() <= MasterProtocol::kPendingCap)
            stream += stream;
        unit = 1024;
    }
    stream += piece;

    Run cut(&kept.pending);
    for (size_t i = 0, at = 0; at < stream.size(); ++i) {
        size_t n = cuts.empty() ? stream.size() : cuts[i % cuts.size()] * unit;
        if (n == 0) cut.feed(""); // a failed receive; the stream goes on with a byte or a kilobyte
        n = std::max(n, unit);
        kept.chunk.assign(stream, at, n);
        cut.feed(kept.chunk);
        at += n;
    }
    expect(cut.state.list.servs().size() <= MasterProtocol::kMaxRows);
    // A message longer than the cap is dropped when a read ends inside it, so only a stream
    // that fits under the cap frames alike however it is cut.
    if (big || !framesAlikeForEveryCut(stream)) return 0;
    Run whole;
    whole.feed(stream);
    expect(cut.log.calls == whole.log.calls);
    expect(cut.state.list.servs() == whole.state.list.servs());
    expect(cut.proto.pending() == whole.proto.pending());
    return 0;
}
