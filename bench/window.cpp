// The application in its desktop window, left alone, in one run:
//
//   xvfb-run -a build/bench_window
//
// The real `lanjing` opens its window against the stand-in server, settles
// for five seconds and is then watched for twenty, with nothing touched:
//
// IdleOnHomeList: an investor signed in beforehand, so the window opens on
//   the home list, where the banner carousel turns a page every two seconds.
// IdleOnStillScreen: a first launch, so the window opens on the guide, where
//   nothing moves.
//
// Counters: cpuPercent is the process's processor time (every thread) as a
// share of one processor over the twenty seconds; wakeupsPerSecond is how
// often its main thread went to sleep and woke again. Each runs three times
// (the _median rows). Needs a display: without one each run reports an error.
#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "support/HeadlessTour.h"
#include "support/StandInProcess.h"
#include "harness/SmokeRun.h"

namespace {

// A smoke run only checks that the window opens and stays open: a second of each.
const double kSettleSeconds = isSmokeRun() ? 1 : 5;
const double kWatchSeconds = isSmokeRun() ? 1 : 20;

std::string temporaryFolder()
{
    std::string pattern = "/tmp/lanjing-window-XXXXXX";
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

// What the process has used so far: processor time of all its threads, and
// the main thread's voluntary context switches (each one a sleep it woke from).
struct Usage {
    double processorSeconds = 0;
    long mainThreadSleeps = 0;
};

Usage usageOf(pid_t process)
{
    Usage usage;
    const std::string folder = "/proc/" + std::to_string(process) + "/task";
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator(folder, error)) {
        std::ifstream stats(task.path() / "schedstat");
        double running = 0;
        stats >> running;
        usage.processorSeconds += running / 1e9;
    }
    std::ifstream status("/proc/" + std::to_string(process) + "/task/" + std::to_string(process) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
            usage.mainThreadSleeps = std::atol(line.c_str() + line.find(':') + 1);
    }
    return usage;
}

// The window on the data folder `home`, against `apiBase`; its output goes nowhere.
pid_t openWindow(const std::string& home, const std::string& apiBase)
{
    const pid_t child = fork();
    if (child == 0) {
        setenv("LANJING_HOME", home.c_str(), 1);
        setenv("LANJING_API_BASE", apiBase.c_str(), 1);
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        const std::string binary = LANJING_BINARY_DIR "/lanjing";
        execl(binary.c_str(), binary.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return child;
}

bool hasExited(pid_t process)
{
    int status = 0;
    return waitpid(process, &status, WNOHANG) == process;
}

void watchIdleWindow(benchmark::State& state, bool signedIn)
{
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display: run under xvfb-run -a");
        return;
    }
    StandInProcess server;
    if (!server.isRunning()) {
        state.SkipWithError("the stand-in server did not start");
        return;
    }
    const std::string folder = temporaryFolder();
    for (auto _ : state) {
        const std::string home = folder + "/home";
        std::filesystem::remove_all(home);
        std::string log;
        if (signedIn && playHeadlessTour(home, server.base(), firstSignInTour("13800000001"), log) != 0) {
            state.SkipWithError("the sign-in tour failed");
            break;
        }
        const pid_t window = openWindow(home, server.base());
        std::this_thread::sleep_for(std::chrono::duration<double>(kSettleSeconds));
        const Usage before = usageOf(window);
        std::this_thread::sleep_for(std::chrono::duration<double>(kWatchSeconds));
        const Usage after = usageOf(window);
        const bool ended = hasExited(window);
        if (!ended) {
            kill(window, SIGKILL);
            waitpid(window, nullptr, 0);
        }
        if (ended) {
            state.SkipWithError("the window closed by itself (is there a display?)");
            break;
        }
        state.SetIterationTime(kWatchSeconds);
        state.counters["cpuPercent"] = (after.processorSeconds - before.processorSeconds) / kWatchSeconds * 100;
        state.counters["wakeupsPerSecond"] =
            static_cast<double>(after.mainThreadSleeps - before.mainThreadSleeps) / kWatchSeconds;
    }
    std::filesystem::remove_all(folder);
}

void IdleOnHomeList(benchmark::State& state) { watchIdleWindow(state, true); }
BENCHMARK(IdleOnHomeList)->UseManualTime()->Apply(fixedCounts<1, 3>)->Unit(benchmark::kSecond);

void IdleOnStillScreen(benchmark::State& state) { watchIdleWindow(state, false); }
BENCHMARK(IdleOnStillScreen)->UseManualTime()->Apply(fixedCounts<1, 3>)->Unit(benchmark::kSecond);

} // namespace
