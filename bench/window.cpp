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
//
// ArrivalsDrawnLeftAlone: a desktop window opened in this process shows a web
// view that loads the stand-in's map page over HTTP while nothing touches it:
// the page arrives on a socket and its map picture is decoded on the picture
// thread, both only needing layout to show. pageDrawnMs runs from the page's
// arrival, pictureDrawnMs from the first turn of the loop that holds the
// picture, each to the frame that shows it laid out; each must stay under
// 50 ms (a run over it, or with nothing drawn in five seconds, is an error).
// A smoke run only checks that both are drawn: it judges no figure and waits
// as long as a busy machine needs, ending as soon as both are.
#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "Foundation/Clock.h"
#include "Foundation/Paths.h"
#include "Foundation/RunLoop.h"
#include "Foundation/Timer.h"
#include "Host/WindowHost.h"
#include "Net/ImageLoader.h"
#include "UI/Application.h"
#include "UI/ImageView.h"
#include "UI/ScrollView.h"
#include "UI/ViewController.h"
#include "UI/WebView.h"
#include "UI/Window.h"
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

// Whether a run can go ahead: a display to open windows on, and the stand-in
// up; otherwise the state reports which is missing.
bool canWatch(benchmark::State& state, const StandInProcess& server)
{
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display: run under xvfb-run -a");
        return false;
    }
    if (!server.isRunning()) {
        state.SkipWithError("the stand-in server did not start");
        return false;
    }
    return true;
}

void watchIdleWindow(benchmark::State& state, bool signedIn)
{
    StandInProcess server;
    if (!canWatch(state, server))
        return;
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

constexpr double kArrivalGoalMs = 50;
const double kArrivalWatchSeconds = isSmokeRun() ? 120 : 5;

// The web view's parts a person sees once the page is in: the heading's
// label and the map picture, each laid out with room of its own.
bool laidOut(const ui::View* view)
{
    return view && view->frame().width() > 0 && view->frame().height() > 0;
}

struct MapPageWindow : ui::WebViewDelegate {
    ui::View* heading() const
    {
        return page->scrollView().findView([](const ui::View& view) { return view.visibleText() == "会议地点"; });
    }
    ui::ImageView* picture() const
    {
        for (const auto& view : page->scrollView().subviews())
            if (auto* found = dynamic_cast<ui::ImageView*>(view.get()))
                return found;
        return nullptr;
    }
    void webViewDidFinishLoad(ui::WebView&) override { pageArrived = fnd::Clock::current().now(); }

    // Runs at the start of every turn, after the host has drawn what the turn found changed.
    void lookAtTurn()
    {
        const double now = fnd::Clock::current().now();
        const bool drawn = !window->needsRender();
        if (pageArrived && !pageDrawn && drawn && laidOut(heading()))
            pageDrawn = now;
        ui::ImageView* map = picture();
        if (!pictureArrived && map && map->image())
            pictureArrived = now;
        if (pictureArrived && !pictureDrawn && drawn && laidOut(map))
            pictureDrawn = now;
        if (pageDrawn && pictureDrawn)
            fnd::RunLoop::main().async([] { ui::Application::shared().exit(0); });
    }

    std::shared_ptr<ui::Window> window = ui::Window::create();
    std::shared_ptr<ui::WebView> page = ui::WebView::create(window->bounds());
    std::optional<double> pageArrived;
    std::optional<double> pageDrawn;
    std::optional<double> pictureArrived;
    std::optional<double> pictureDrawn;
};

void ArrivalsDrawnLeftAlone(benchmark::State& state)
{
    StandInProcess server;
    if (!canWatch(state, server))
        return;
    const std::string folder = temporaryFolder();
    for (auto _ : state) {
        std::filesystem::remove_all(folder + "/home");
        fnd::Paths::setRoot(folder + "/home");
        net::ImageLoader::shared().clearMemory();
        auto watched = std::make_shared<MapPageWindow>();
        auto screen = ui::ViewController::create();
        screen->view()->addSubview(watched->page);
        watched->page->setDelegate(watched);
        watched->window->setRootViewController(screen);
        watched->window->makeKeyAndVisible();
        std::unique_ptr<host::WindowHost> host = host::WindowHost::open(folder);
        if (!host) {
            state.SkipWithError("no window could be opened");
            break;
        }
        // Added after the host's, so it looks at each turn once the host has drawn.
        const auto observer = fnd::RunLoop::main().addTurnObserver([watched] { watched->lookAtTurn(); });
        const auto giveUp = fnd::RunLoop::main().after(kArrivalWatchSeconds, [] { ui::Application::shared().exit(1); });
        host->run([&] {
            watched->page->loadRequest(server.base() + "/navi/?dest=120.13,30.27&destName=" +
                                       "%E4%BC%9A%E8%AE%AE%E5%9C%B0%E7%82%B9");
        });
        giveUp->invalidate();
        fnd::RunLoop::main().removeTurnObserver(observer);
        host.reset();
        if (!watched->pageDrawn || !watched->pictureDrawn) {
            state.SkipWithError("the page or its picture was not drawn in time after loading");
            break;
        }
        const double pageMs = (*watched->pageDrawn - *watched->pageArrived) * 1000;
        const double pictureMs = (*watched->pictureDrawn - *watched->pictureArrived) * 1000;
        state.SetIterationTime(std::max(pageMs, pictureMs) / 1000);
        state.counters["pageDrawnMs"] = pageMs;
        state.counters["pictureDrawnMs"] = pictureMs;
        if (!isSmokeRun() && (pageMs > kArrivalGoalMs || pictureMs > kArrivalGoalMs)) {
            state.SkipWithError("an arrival was drawn later than 50 ms after it came");
            break;
        }
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(ArrivalsDrawnLeftAlone)->UseManualTime()->Apply(fixedCounts<1, 3>)->Unit(benchmark::kMillisecond);

} // namespace
