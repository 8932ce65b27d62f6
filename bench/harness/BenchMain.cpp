#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>
#include "App/ProcessMemory.h"
#include "harness/FreshProcess.h"
#include "harness/SmokeRun.h"

namespace {

// Hands every report on to the display reporter that the flags chose,
// counting the runs that reported an error: the library's own main exits 0
// after them, so a broken benchmark would go unnoticed.
class ErrorCountingReporter : public benchmark::BenchmarkReporter {
public:
    explicit ErrorCountingReporter(benchmark::BenchmarkReporter& display) : m_display(display) {}

    bool ReportContext(const Context& context) override { return m_display.ReportContext(context); }
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            m_errors += run.error_occurred ? 1 : 0;
        m_display.ReportRuns(runs);
    }
    void Finalize() override { m_display.Finalize(); }

    long errors() const { return m_errors; }

private:
    benchmark::BenchmarkReporter& m_display; // the library's
    long m_errors = 0;
};

} // namespace

// Runs the benchmarks the flags select (a smoke run: each once, briefly,
// unless the command line says otherwise) and fails when one reported an
// error or none matched; or, in a process started for one task, that task.
// Either runs with the application's allocator settings, which decide what a
// large buffer costs.
int main(int argc, char** argv)
{
    keepLargeBuffersOutOfArenas();
    if (const std::optional<int> status = runRequestedTask())
        return *status;
    std::string oneShortRun = "--benchmark_min_time=0";
    std::string oneRepetition = "--benchmark_repetitions=1";
    std::vector<char*> arguments(argv, argv + argc);
    if (isSmokeRun())
        arguments.insert(arguments.begin() + (argc > 0 ? 1 : 0), {oneShortRun.data(), oneRepetition.data()});
    int count = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data()))
        return 1;
    ErrorCountingReporter reporter(*benchmark::CreateDefaultDisplayReporter());
    const size_t matched = benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (reporter.errors() > 0) {
        std::fprintf(stderr, "%ld benchmark run(s) reported an error\n", reporter.errors());
        return 1;
    }
    return matched > 0 ? 0 : 1;
}
