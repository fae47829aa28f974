// Cost of framing master listings and of rebuilding the shown rows.
#include "bench/BenchmarkMain.h"
#include "bench/QuietPorts.h"
#include "core/State.h"
#include "net/MasterProtocol.h"
#include <benchmark/benchmark.h>
#include <random>

using namespace vandrel;

namespace {

// The records go to the list, as the session puts them there.
struct Framer : MasterReports {
    void serverListed(Server serv) override { state.list.append(std::move(serv)); }
    void versionReceived(const std::string&) override {}
    void listEnded() override {}

    // Declared before proto, which is built from the list and the ports: members are constructed
    // in this order.
    State state;
    bench::QuietPorts ports;
    MasterProtocol proto{{state.list, ports, *this}};
};

std::string listing(int servers) {
    // The explicit length keeps the closing NUL, which a plain literal would lose: five characters
    // and the NUL make 6.
    std::string s = std::string("V076\n\0", 6);
    for (int i = 0; i < servers; ++i) {
        s += "L10.0." + std::to_string(i / 256) + "." + std::to_string(i % 256) + "\r^1Server ^7" +
             std::to_string(i) + " of the test\rdm" + std::to_string(i % 9) + "\r0\r3\r8\r\n";
        s += '\0';
    }
    s += std::string("E\n\0", 3);
    return s;
}

// Delivers `stream` in chunks of the given sizes, repeating them as needed.
void frame(benchmark::State& st, const std::string& stream, const std::vector<size_t>& sizes) {
    Framer f;
    for (auto _ : st) {
        // One Framer serves all iterations, so without this each pass would append its records to
        // those of the last.
        f.state.list.clear();
        size_t at = 0, k = 0;
        while (at < stream.size()) {
            // The last chunk is cut to what is left: size 1000 over 2500 bytes gives 1000, 1000,
            // 500. `sizes` must not be empty, nor all zeros, or the loop would never end.
            const size_t n = std::min(sizes[k++ % sizes.size()], stream.size() - at);
            f.proto.processMessage(stream.substr(at, n));
            at += n;
        }
        benchmark::DoNotOptimize(f.state.list.servs().data());
    }
    st.SetBytesProcessed(int64_t(st.iterations()) * int64_t(stream.size()));
    // The rate divides the bytes by the time, and the inversion turns that into time per byte.
    st.counters["ns/byte"] =
        benchmark::Counter(double(stream.size()) * double(st.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_ListingOneChunk(benchmark::State& st) {
    const std::string s = listing(int(st.range(0)));
    frame(st, s, {s.size()});
}
void BM_ListingByteChunks(benchmark::State& st) {
    frame(st, listing(int(st.range(0))), {1});
}
void BM_ListingRandomChunks(benchmark::State& st) {
    // A fixed seed, so that runs of one build cut the stream at the same places.
    std::mt19937 rng(7);
    std::vector<size_t> sizes(997);
    for (auto& n : sizes)
        n = std::uniform_int_distribution<size_t>(1, 1500)(rng);
    frame(st, listing(int(st.range(0))), sizes);
}
// One record far longer than a listing's, byte by byte: the search for its end must not rescan.
void BM_LongRecordByteChunks(benchmark::State& st) {
    frame(st, "L1.2.3.4\r" + std::string(size_t(st.range(0)), 'h') + "\rdm2\r0\r3\r8\r\n" + '\0',
          {1});
}

void BM_FilterServs(benchmark::State& st) {
    ServerList l;
    const char* types[] = {"DM", "TDM", "CTF", "RAIL", "PRAC", "DOM", "1", "5"};
    for (int i = 0; i < st.range(0); ++i) {
        Server s;
        s.ip = "10.0.0." + std::to_string(i % 256);
        s.hostname = "^1Server ^7" + std::to_string(i) + " of the test";
        s.map = "dm2";
        // One row in eight is CTF: 32 of 256, 250 of 2000.
        s.type = types[i % 8];
        s.load = "3/8";
        l.append(s);
    }
    l.setFilterMask(4); // hide CTF
    for (auto _ : st) {
        l.catchUp(false);
        benchmark::DoNotOptimize(l.shownServs().data());
    }
    // Counts every row in the list, the filtered ones too.
    st.SetItemsProcessed(int64_t(st.iterations()) * st.range(0));
}

} // namespace

BENCHMARK(BM_ListingOneChunk)->Arg(256)->Arg(2000);
BENCHMARK(BM_ListingByteChunks)->Arg(256)->Arg(2000);
BENCHMARK(BM_ListingRandomChunks)->Arg(256)->Arg(2000);
// The argument is the length of the host name here, not a number of servers. From 4096 to 65536
// the record grows about 16 times; with no rescanning, the time per byte stays about level.
BENCHMARK(BM_LongRecordByteChunks)->Arg(4096)->Arg(65536);
BENCHMARK(BM_FilterServs)->Arg(256)->Arg(2000);

int main(int argc, char** argv) {
    return runBenchmarks(argc, argv);
}
