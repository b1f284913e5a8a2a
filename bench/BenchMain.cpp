// Google Benchmark's own main; the benchmark files register themselves.
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
