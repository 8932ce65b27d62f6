#pragma once
#include <benchmark/benchmark.h>

// A smoke run (LANJING_BENCH_SMOKE set, as the test suite runs every bench
// program) only checks that every benchmark still works: each runs once,
// briefly, so that none can break unnoticed; its figures mean nothing.

bool isSmokeRun();

// Fixes a benchmark's iterations, and its repetitions when given; a smoke run
// makes it one of each. Use as BENCHMARK(Name)->Apply(fixedCounts<10, 3>).
template <int iterations, int repetitions = 0>
void fixedCounts(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Iterations(isSmokeRun() ? 1 : iterations);
    if (repetitions > 0)
        benchmark->Repetitions(isSmokeRun() ? 1 : repetitions);
}
