#pragma once
// main() of the Google Benchmark benchmarks: each figure is printed as it is made, into a pipe
// or a file too.
#include <benchmark/benchmark.h>
#include <cstdio>

inline int runBenchmarks(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
