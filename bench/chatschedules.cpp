#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include "Foundation/Paths.h"
#include "harness/SmokeRun.h"
#include "support/ChatSchedule.h"

// The long run of the messaging client's fault schedules (ChatSchedule.h):
// many seeds, each a few hundred steps of faults, every invariant checked at
// its end. The figures are the time a schedule takes and what it held; a
// schedule that breaks stops the run with its seed, which
// LANJING_CHAT_SCHEDULE_SEED=N (platform_tests --gtest_filter='ChatFaultSchedule*')
// plays alone. LANJING_CHAT_SCHEDULES sets how many seeds (1000 unless told),
// from LANJING_CHAT_SCHEDULE_FIRST (1).
namespace {

constexpr long kSteps = 200;

uint64_t fromEnvironment(const char* name, uint64_t otherwise)
{
    const char* value = std::getenv(name);
    return value ? std::strtoull(value, nullptr, 10) : otherwise;
}

void ChatFaultSchedules(benchmark::State& state)
{
    const uint64_t first = fromEnvironment("LANJING_CHAT_SCHEDULE_FIRST", 1);
    const uint64_t seeds = isSmokeRun() ? 2 : fromEnvironment("LANJING_CHAT_SCHEDULES", 1000);
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "lanjing-bench-chatschedules";
    long played = 0;
    long typed = 0;
    long received = 0;
    long logIns = 0;
    long relaunches = 0;
    for (auto _ : state) {
        for (uint64_t seed = first; seed < first + seeds; ++seed) {
            std::filesystem::remove_all(folder);
            std::filesystem::create_directories(folder);
            fnd::Paths::setRoot(folder.string());
            const ChatScheduleRun run = playChatSchedule(seed, kSteps);
            fnd::Paths::setRoot("");
            if (!run.broken.empty()) {
                state.SkipWithError(("seed " + std::to_string(seed) + ": " + run.broken).c_str());
                break;
            }
            ++played;
            typed += run.typed;
            received += run.received;
            logIns += run.logIns;
            relaunches += run.relaunches;
        }
    }
    std::filesystem::remove_all(folder);
    state.counters["schedules"] = static_cast<double>(played);
    state.counters["typed"] = static_cast<double>(typed);
    state.counters["received"] = static_cast<double>(received);
    state.counters["log-ins"] = static_cast<double>(logIns);
    state.counters["relaunches"] = static_cast<double>(relaunches);
    state.counters["per schedule"] =
        benchmark::Counter(static_cast<double>(played), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(ChatFaultSchedules)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
