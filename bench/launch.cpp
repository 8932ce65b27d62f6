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
// meanwhile: on a loaded machine, subtract it from both. The counter
// mainCpuMs is the main thread's CPU time from exec to the line, pause and
// all: the work the main thread does for the first frame, whatever the load.
// The counter processCpuMs is the CPU time of all the process's threads
// (those that ended meanwhile included) from exec to the line: what a
// machine of two cores pays for the first frame, where background work
// competes with the main thread.
// With LANJING_PREVIOUS_LANJING naming another build's `lanjing`,
// ExecToFirstFramePreviousBuild times that one the same way, in the same run.
//
// The pause hides the work done inside it, which the user waits for if the
// pause ever shrinks. The counter pauseWorkMs is that work: the part of the
// pause during which the process ran (the pause less its longest stretch in
// which no thread of the process used a processor, sampled every half
// millisecond); countedMs is the time with it counted. The figure with the
// work counted is the ratio of the countedMs medians.
//
// LaunchToTabBarFrame: the application delegate's whole launch in process,
// with a stored investor, then one frame (the pause passes on the virtual
// clock, so it costs nothing here).
//
// LaunchWithStoredMessages: the same launch, its pause passed, with the
// investor's chat store holding that many unread messages (and a few of the
// user's own, delivered), and then the first tap on the 消息 tab; each the
// main thread's CPU time until it settled and was drawn (the background
// queues' tasks on a thread of their own, as in the application). Counters
// launchMs and messagesTapMs; 100,000 messages should cost each within 1.1x
// of what 10 do (compare /100000 with /10).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <time.h>
#include <tuple>
#include <unistd.h>
#include <utility>
#include <vector>

#include "Chat/Store.h"
#include "Core/AppDelegate.h"
#include "Foundation/Paths.h"
#include "Foundation/Log.h"
#include "Graphics/Canvas.h"
#include "Graphics/TextLayout.h"
#include "UI/Screen.h"
#include "UI/Window.h"
#include "UI/WindowRenderer.h"
#include "support/FrameMeter.h"
#include "support/LaunchHost.h"
#include "support/TextMessage.h"
#include "harness/SmokeRun.h"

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
    // The longest stretch in which the process used no processor.
    double idleSeconds = 0;
    // The main thread's processor time.
    double mainCpuSeconds = 0;
    // The processor time of all the process's threads, ended ones included.
    double processCpuSeconds = 0;
};

// The main thread's processor time and its time waiting for a processor so
// far (the first two fields of its schedstat), in seconds.
std::pair<double, double> mainThreadTimes(pid_t process)
{
    std::ifstream stats("/proc/" + std::to_string(process) + "/schedstat");
    double running = 0;
    double waiting = 0;
    stats >> running >> waiting;
    return {running / 1e9, waiting / 1e9};
}

// Processor time all threads of `process` used so far, in seconds.
double processorTime(pid_t process)
{
    double total = 0;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(process) + "/task", error)) {
        std::ifstream stats(task.path() / "schedstat");
        double running = 0;
        stats >> running;
        total += running / 1e9;
    }
    return total;
}

// Follows a process's use of the processor between samples, keeping the
// longest stretch in which it used (almost) none.
class IdleWatch {
public:
    explicit IdleWatch(pid_t process) : m_process(process) {}

    void sample()
    {
        const double now = seconds();
        const double used = processorTime(m_process);
        if (m_last >= 0) {
            // Under 2 % of the interval: a sleeping process's bookkeeping, not work.
            if (used - m_used < 0.02 * (now - m_last)) {
                m_idleSince = m_idleSince < 0 ? m_last : m_idleSince;
                m_longest = std::max(m_longest, now - m_idleSince);
            } else {
                m_idleSince = -1;
            }
        }
        m_last = now;
        m_used = used;
    }
    double longestIdle() const { return m_longest; }

private:
    static double seconds()
    {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }

    pid_t m_process;
    double m_last = -1;
    double m_used = 0;
    double m_idleSince = -1;
    double m_longest = 0;
};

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
    IdleWatch idle(child);
    clockid_t processClock {};
    const bool hasProcessClock = child > 0 && clock_getcpuclockid(child, &processClock) == 0;
    char buffer[256];
    pollfd readable{output[0], POLLIN, 0};
    const timespec sampling{0, 500'000};
    while (run.seconds < 0) {
        idle.sample();
        if (ppoll(&readable, 1, &sampling, nullptr) <= 0)
            continue;
        const ssize_t got = read(output[0], buffer, sizeof buffer);
        if (got <= 0)
            break;
        printed.append(buffer, static_cast<size_t>(got));
        if (printed.find(line + "\n") != std::string::npos) {
            run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            std::tie(run.mainCpuSeconds, run.waitingSeconds) = mainThreadTimes(child);
            run.idleSeconds = idle.longestIdle();
            timespec used {};
            if (hasProcessClock && clock_gettime(processClock, &used) == 0)
                run.processCpuSeconds = static_cast<double>(used.tv_sec) + static_cast<double>(used.tv_nsec) / 1e9;
        }
    }
    close(output[0]);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    return run;
}

// Reports a run's time less the pause it holds, if any; in counters the time
// spent waiting for a processor (subtract it for the figure of an idle
// machine), the work inside the pause and the time with that work counted.
void report(benchmark::State& state, const Run& run, double pause, double& waiting)
{
    const double pauseWork = pause > 0 ? std::max(0.0, pause - run.idleSeconds) : 0;
    state.SetIterationTime(run.seconds - pause);
    waiting += run.waitingSeconds;
    state.counters["mainCpuMs"] = run.mainCpuSeconds * 1000;
    state.counters["processCpuMs"] = run.processCpuSeconds * 1000;
    state.counters["waitingMs"] = benchmark::Counter(waiting * 1000, benchmark::Counter::kAvgIterations);
    state.counters["pauseWorkMs"] = pauseWork * 1000;
    state.counters["countedMs"] = (run.seconds - pause + pauseWork) * 1000;
}

void execToFirstFrame(benchmark::State& state, const std::string& program)
{
    static int launches = 0;
    double waiting = 0;
    const std::string folder = temporaryFolder();
    const std::string tour = folder + "/first-frame.tour";
    std::ofstream(tour) << "frame\n";
    for (auto _ : state) {
        const std::string home = folder + "/home-" + std::to_string(++launches);
        const Run run = runUntilLine(program, {"--headless", "--tour", tour},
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

void ExecToFirstFrame(benchmark::State& state)
{
    execToFirstFrame(state, LANJING_BINARY_DIR "/lanjing");
}
BENCHMARK(ExecToFirstFrame)->UseManualTime()->Apply(fixedCounts<1, 3>)->Unit(benchmark::kMillisecond);

[[maybe_unused]] const bool previousBuildRegistered = [] {
    const char* previous = std::getenv("LANJING_PREVIOUS_LANJING");
    if (!previous || !*previous)
        return false;
    benchmark::RegisterBenchmark("ExecToFirstFramePreviousBuild", [program = std::string(previous)](benchmark::State& state) {
        execToFirstFrame(state, program);
    })->UseManualTime()->Apply(fixedCounts<1, 3>)->Unit(benchmark::kMillisecond);
    return true;
}();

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
BENCHMARK(ExecFontsOnly)->UseManualTime()->Apply(fixedCounts<1, 3>)->Unit(benchmark::kMillisecond);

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

// Writes `unread` messages from the customer service and ten of the user's
// own into the store of the investor LaunchHost stores; false when it cannot.
bool fillChatStore(long unread)
{
    const std::string account = "lj13800000001";
    std::shared_ptr<chat::Store> store = chat::Store::open(fnd::Paths::chat() + "/" + account + "/messages.db");
    if (!store)
        return false;
    std::vector<chat::Message> messages;
    for (long index = 0; index < unread + 10; ++index) {
        const bool own = index >= unread;
        messages.push_back(textMessage("stored" + std::to_string(index), "第 " + std::to_string(index) + " 条消息",
                                       "kefu", account, 1797040800000 + index,
                                       own ? chat::MessageDirection::Send : chat::MessageDirection::Receive));
    }
    return store->insertMessages(messages).size() == messages.size();
}

void LaunchWithStoredMessages(benchmark::State& state)
{
    fnd::LogCapture quiet([](const std::string&) {});
    LaunchHost world;
    world.leaveGuide();
    world.storeUser(3);
    if (!fillChatStore(state.range(0))) {
        state.SkipWithError("the chat store could not be filled");
        return;
    }
    FrameMeter frames;
    frames.excludeBackgroundTasks(true);
    for (auto _ : state) {
        frames.restart();
        world.launch();
        if (!frames.advance(3)) {
            state.SkipWithError("the launch's timers did not settle");
            break;
        }
        frames.draw(*world.driver().window(), "the launch");
        const double launch = frames.totalMilliseconds();
        frames.restart();
        const bool tapped = world.driver().tap("消息").succeeded();
        if (!tapped || !frames.advance(1)) {
            state.SkipWithError("the 消息 tab did not open");
            break;
        }
        frames.draw(*world.driver().window(), "the 消息 tab");
        const double tap = frames.totalMilliseconds();
        state.SetIterationTime((launch + tap) / 1000);
        state.counters["launchMs"] = launch;
        state.counters["messagesTapMs"] = tap;
    }
}
BENCHMARK(LaunchWithStoredMessages)->Arg(10)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond)
    ->Apply(fixedCounts<3, 3>);

} // namespace
