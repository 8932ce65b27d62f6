// Launches, in one run:
//
//   build/bench_launch
//
// ExecToFirstFrame: the real `lanjing` started from exec on a first launch (a
// fresh data folder: the guide over the sign-in screen), headless, playing a
// tour of one step that draws one frame and then says so on standard output;
// timed from the fork to that line, less the 2-second launch pause. Its limit,
// ExecFontsOnly: this program started from exec to do nothing but set up fonts
// (lay out one line), timed the same way. Each runs three times; the medians'
// ratio is the figure (the _median rows). Neither counts the process's exit.
// The counter waitingMs is how long the main thread waited for a processor
// meanwhile: on a loaded machine, subtract it from both.
//
// LaunchToTabBarFrame: the application delegate's whole launch in process,
// with a stored investor, then one frame (the pause passes on the virtual
// clock, so it costs nothing here).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "Core/AppDelegate.h"
#include "Foundation/Log.h"
#include "Graphics/Canvas.h"
#include "Graphics/TextLayout.h"
#include "UI/Screen.h"
#include "UI/Window.h"
#include "UI/WindowRenderer.h"
#include "support/LaunchHost.h"

namespace {

constexpr double kLaunchPauseSeconds = 2.0;
constexpr const char* kFontsOnly = "LANJING_BENCH_FONTS_ONLY";
// Nothing listens there, so the launch's version check fails at once.
constexpr const char* kClosedPort = "http://127.0.0.1:1";

// Run before main when this program is started as the limit: fonts, then the
// line the parent waits for, then out.
[[maybe_unused]] const bool fontsOnly = [] {
    if (!std::getenv(kFontsOnly))
        return false;
    gfx::TextStyle style;
    style.font = gfx::Font::system(16);
    gfx::measure("登录 获取验证码 立即体验", style, 375);
    std::fputs("fonts\n", stdout);
    std::fflush(stdout);
    std::exit(0);
}();

std::string temporaryFolder()
{
    std::string pattern = "/tmp/lanjing-launch-XXXXXX";
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

// What a run until the awaited line took: the wall time, and how much of it
// the main thread spent ready to run but waiting for a processor (the load of
// other programs on a shared machine).
struct Run {
    double seconds = -1;
    double waitingSeconds = 0;
};

// The main thread's time waiting for a processor so far (the second field
// of its schedstat), in seconds.
double waitingForProcessor(pid_t process)
{
    std::ifstream stats("/proc/" + std::to_string(process) + "/schedstat");
    double running = 0;
    double waiting = 0;
    stats >> running >> waiting;
    return waiting / 1e9;
}

// Starts `program` with `arguments` and extra environment and times it until
// it has printed `line` on standard output; a negative time when it ends
// without (or fails afterwards).
Run runUntilLine(const std::string& program, std::vector<std::string> arguments,
                 const std::vector<std::pair<std::string, std::string>>& environment, const std::string& line)
{
    int output[2];
    if (pipe(output) != 0)
        return {};
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        for (const auto& [name, value] : environment)
            setenv(name.c_str(), value.c_str(), 1);
        dup2(output[1], STDOUT_FILENO);
        close(output[0]);
        close(output[1]);
        std::freopen("/dev/null", "w", stderr);
        std::vector<char*> argv {const_cast<char*>(program.c_str())};
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(output[1]);
    std::string printed;
    Run run;
    char buffer[256];
    for (ssize_t got; run.seconds < 0 && (got = read(output[0], buffer, sizeof buffer)) > 0;) {
        printed.append(buffer, static_cast<size_t>(got));
        if (printed.find(line + "\n") != std::string::npos) {
            run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            run.waitingSeconds = waitingForProcessor(child);
        }
    }
    close(output[0]);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    return run;
}

// Reports a run's time less what `excluded` removes; the time spent waiting
// for a processor goes in a counter (subtract it for the figure of an idle machine).
void report(benchmark::State& state, const Run& run, double excluded, double& waiting)
{
    state.SetIterationTime(run.seconds - excluded);
    waiting += run.waitingSeconds;
    state.counters["waitingMs"] = benchmark::Counter(waiting * 1000, benchmark::Counter::kAvgIterations);
}

void ExecToFirstFrame(benchmark::State& state)
{
    static int launches = 0;
    double waiting = 0;
    const std::string folder = temporaryFolder();
    const std::string tour = folder + "/first-frame.tour";
    std::ofstream(tour) << "frame\n";
    for (auto _ : state) {
        const std::string home = folder + "/home-" + std::to_string(++launches);
        const Run run = runUntilLine(LANJING_BINARY_DIR "/lanjing", {"--headless", "--tour", tour},
                                     {{"LANJING_HOME", home},
                                      {"LANJING_API_BASE", kClosedPort},
                                      {"LANJING_CHAT_BASE", kClosedPort}},
                                     "frame");
        if (run.seconds < 0) {
            state.SkipWithError("lanjing did not draw its first frame");
            break;
        }
        report(state, run, kLaunchPauseSeconds, waiting);
    }
    std::system(("rm -rf " + folder).c_str());
}
BENCHMARK(ExecToFirstFrame)->UseManualTime()->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

void ExecFontsOnly(benchmark::State& state)
{
    double waiting = 0;
    for (auto _ : state) {
        const Run run = runUntilLine("/proc/self/exe", {}, {{kFontsOnly, "1"}}, "fonts");
        if (run.seconds < 0) {
            state.SkipWithError("the fonts-only process failed");
            break;
        }
        report(state, run, 0, waiting);
    }
}
BENCHMARK(ExecFontsOnly)->UseManualTime()->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

void LaunchToTabBarFrame(benchmark::State& state)
{
    fnd::LogCapture quiet([](const std::string&) {});
    LaunchHost world;
    world.leaveGuide();
    world.storeUser(3);
    for (auto _ : state) {
        std::chrono::steady_clock::time_point start;
        // The host shuts the previous run down before it calls the factory,
        // so only this launch is timed.
        world.host().launch([&start] {
            start = std::chrono::steady_clock::now();
            return AppDelegate::create();
        });
        ui::Window& window = *AppDelegate::current()->window;
        gfx::Canvas canvas(window.bounds().size, ui::Screen::main().scale());
        ui::renderWindow(window, canvas);
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(elapsed.count());
    }
}
BENCHMARK(LaunchToTabBarFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
