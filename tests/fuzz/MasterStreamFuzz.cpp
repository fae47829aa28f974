// The master's stream, cut where the fuzzer chooses: what is framed may not depend on the
// cut, and the bytes held back between reads stay within the cap.
#include "tests/support/ProtocolRig.h"
#include <algorithm>
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>

using namespace vandrel;
using namespace vandrel::test;

namespace {

struct Run : ProtocolRig {
    void feed(const std::string& chunk) {
        proto.processMessage(chunk);
        if (proto.pending().size() > MasterProtocol::kPendingCap) std::abort();
    }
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
    // and over), cut in larger chunks to keep the run short.
    std::vector<size_t> cuts(in.ConsumeIntegralInRange<size_t>(0, 32));
    for (size_t& cut : cuts)
        cut = in.ConsumeIntegralInRange<size_t>(0, 300);
    const bool big = in.ConsumeIntegralInRange(0, 63) == 63;
    const std::string piece = in.ConsumeRemainingBytesAsString();
    std::string stream;
    if (big && !piece.empty()) {
        std::string endless = piece;
        std::replace(endless.begin(), endless.end(), '\n', ' ');
        while (stream.size() <= MasterProtocol::kPendingCap)
            stream += endless;
        for (size_t& cut : cuts)
            cut *= 1024;
    }
    stream += piece;

    Run cut;
    size_t at = 0;
    for (size_t i = 0; at < stream.size(); ++i) {
        size_t n = cuts.empty() ? stream.size() : cuts[i % cuts.size()];
        if (n == 0) cut.feed(""); // a failed receive; the stream goes on with one byte
        n = std::max<size_t>(n, 1);
        cut.feed(stream.substr(at, n));
        at += n;
    }
    expect(cut.state.list.Servs.size() <= MasterProtocol::kMaxRows);
    // A message longer than the cap is dropped when a read ends inside it, so only a stream
    // that fits under the cap frames alike however it is cut.
    if (big || !framesAlikeForEveryCut(stream)) return 0;
    Run whole;
    whole.feed(stream);
    expect(cut.p.log.calls == whole.p.log.calls);
    expect(cut.state.list.Servs == whole.state.list.Servs);
    expect(cut.proto.pending() == whole.proto.pending());
    return 0;
}
