#include <cstdint>
#include <cstdlib>
#include <string>
#include <gtest/gtest.h>

#include "TestFolder.h"
#include "support/ChatSchedule.h"

// The messaging client through seeded schedules of faults (ChatSchedule.h):
// a handful here, each a few hundred steps; bench_chatschedules plays many.
// A schedule that breaks names its seed; LANJING_CHAT_SCHEDULE_SEED=N plays
// that one alone.
namespace {

constexpr uint64_t kSeeds = 8;
constexpr long kSteps = 200;

} // namespace

TEST(ChatFaultSchedule, WhatMustAlwaysHoldHoldsThroughSeededSchedulesOfFaults)
{
    uint64_t first = 1;
    uint64_t last = kSeeds;
    if (const char* chosen = std::getenv("LANJING_CHAT_SCHEDULE_SEED"))
        first = last = std::strtoull(chosen, nullptr, 10);
    for (uint64_t seed = first; seed <= last; ++seed) {
        TestFolder folder;
        const ChatScheduleRun run = playChatSchedule(seed, kSteps);
        EXPECT_TRUE(run.broken.empty()) << "seed " << seed << " (LANJING_CHAT_SCHEDULE_SEED=" << seed
                                        << " plays it alone): " << run.broken;
    }
}
