// Reading the settings file at its size bound: one value per line, each of another name.
#include "bench/BenchmarkMain.h"
#include "settings/RegFile.h"
#include "settings/RegistryKey.h"
#include <benchmark/benchmark.h>

using namespace vandrel;

namespace {

constexpr std::string_view kKey = "HKEY_CURRENT_USER\\Software\\Vandrel";

// The most short values that fit the bound, e.g. "12345"=dword:1.
std::string fullFile(int64_t& values) {
    std::string text = "REGEDIT4\r\n\r\n[" + std::string(kKey) + "]\r\n";
    for (values = 0;; ++values) {
        std::string line = "\"" + std::to_string(values) + "\"=dword:1\r\n";
        if (text.size() + line.size() > kMaxRegFileBytes) return text;
        text += line;
    }
}

void BM_ReadFullSettingsFile(benchmark::State& st) {
    int64_t values = 0;
    const std::string text = fullFile(values);
    for (auto _ : st)
        benchmark::DoNotOptimize(readRegFile(text, kKey));
    st.counters["values"] = double(values);
    st.counters["bytes"] = double(text.size());
    st.SetItemsProcessed(int64_t(st.iterations()) * values);
}

} // namespace

BENCHMARK(BM_ReadFullSettingsFile)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return runBenchmarks(argc, argv);
}
