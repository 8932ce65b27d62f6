/*
 * Tells whether LANJING_BENCH_SMOKE is set.
 */
#include "harness/SmokeRun.h"

#include <cstdlib>

bool isSmokeRun()
{
    // Read once on first call; later changes to the environment go unseen.
    static const bool smoke = std::getenv("LANJING_BENCH_SMOKE") != nullptr;
    return smoke;
}
