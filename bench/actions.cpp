#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>
#include "Foundation/Log.h"
#include "Foundation/RunLoop.h"
#include "Host/Driver.h"
#include "Net/Fetcher.h"
#include "Net/Transport.h"
#include "UI/Window.h"
#include "support/FrameMeter.h"
#include "support/LaunchHost.h"
#include "support/ServerSide.h"
#include "support/StandInForwarding.h"
#include "support/StandInProcess.h"
#include "harness/SmokeRun.h"

// Ordinary actions on the demo data: the real application under the test
// host, its requests answered by the stand-in (build/standin-server) a little
// later, as a network would, and the window drawn at 60 Hz whenever it needs
// it, as the window host does. Each action's time is all the main thread's CPU
// time it takes, from the tap until it has settled: the tap and the tasks it
// queues, the replies and timers that follow, and every frame drawn meanwhile
// (the stand-in's own work is left out). Its slowest single frame is a
// counter, "slowest_ms", with its label.
//
//   build/bench_actions
namespace {

// Replies come this long after their request, so a tap and the reply it
// brings are two frames, as on a phone.
constexpr double kNetworkSeconds = 0.05;
// Long enough for every reply, push and fade an action brings.
constexpr double kSettleSeconds = 2;
constexpr double kFrameSeconds = 1.0 / 60;

// The stand-in with the demo data, started once for the whole run.
StandInProcess& standIn()
{
    static StandInProcess server;
    return server;
}

// The stand-in's answers a network's delay later.
class DelayedStandIn final : public net::Transport, public net::Fetcher {
public:
    explicit DelayedStandIn(int port) : m_server(port) {}

    void postForm(const std::string& url, const std::vector<net::FormPart>& parts,
                  net::Transport::Completion completion) override
    {
        m_server.postForm(url, parts, later(std::move(completion)));
    }
    using net::Fetcher::get;
    void get(const std::string& url, uint64_t maximumBodyBytes, net::Fetcher::Completion completion) override
    {
        m_server.get(url, maximumBodyBytes, later(std::move(completion)));
    }

private:
    static std::function<void(const net::HttpResult&)> later(std::function<void(const net::HttpResult&)> completion)
    {
        return [completion = std::move(completion)](const net::HttpResult& result) {
            fnd::RunLoop::main().after(kNetworkSeconds, [completion, result] { completion(result); });
        };
    }

    StandInForwarding m_server;
};

// The application launched past its guide, talking to the stand-in.
struct DemoWorld {
    DemoWorld()
    {
        frames.excludeBackgroundTasks();
        net::Transport::install(std::make_shared<ServerSideTransport>(*server, frames));
        net::Fetcher::install(std::make_shared<ServerSideFetcher>(*server, frames));
        launch.leaveGuide();
        launch.launch();
        settle();
    }

    host::Driver& driver() { return launch.driver(); }

    // A step on the way to the action measured.
    void step(const host::Outcome& outcome)
    {
        if (!outcome && failure.empty())
            failure = outcome.message() + " (on: " + driver().screenText().substr(0, 300) + ")";
        settle();
    }
    void settle() { (void)frames.advance(kSettleSeconds); }

    void signIn(const std::string& phone)
    {
        step(driver().type("phoneNumber", phone));
        step(driver().tap("获取验证码"));
        step(driver().type("passWord", "1234"));
        step(driver().tap("登录"));
    }

    // `action` from its tap to everything it brought: the meter holds its frames.
    void measure(const std::function<host::Outcome()>& action)
    {
        drawIfNeeded("before");
        frames.restart();
        const host::Outcome outcome = action();
        frames.endWork("the tap");
        if (!outcome && failure.empty())
            failure = outcome.message() + " (on: " + driver().screenText().substr(0, 300) + ")";
        drawIfNeeded("after the tap");
        for (double waited = 0; waited < kSettleSeconds; waited += kFrameSeconds) {
            (void)frames.advance(kFrameSeconds);
            drawIfNeeded("as it settles");
        }
    }

    void drawIfNeeded(const char* when)
    {
        ui::Window* window = driver().window();
        if (window && window->needsRender())
            frames.draw(*window, when);
    }

    fnd::LogCapture quiet {[](const std::string&) {}};
    FrameMeter frames;
    std::shared_ptr<DelayedStandIn> server = std::make_shared<DelayedStandIn>(standIn().port());
    LaunchHost launch;
    std::string failure;
};

// Each iteration a fresh world; its time is the action's main-thread time.
void measureAction(benchmark::State& state, const std::function<void(DemoWorld&)>& reach,
                   const std::function<host::Outcome(DemoWorld&)>& action)
{
    if (!standIn().isRunning()) {
        state.SkipWithError("the stand-in did not start (build standin-server first)");
        return;
    }
    for (auto _ : state) {
        DemoWorld world;
        reach(world);
        world.measure([&] { return action(world); });
        if (!world.failure.empty()) {
            state.SkipWithError(world.failure.c_str());
            break;
        }
        state.SetIterationTime(world.frames.totalMilliseconds() / 1000);
        state.counters["slowest_ms"] = world.frames.slowest().milliseconds;
        state.SetLabel("slowest: " + world.frames.slowest().when);
    }
}

void SignIn(benchmark::State& state)
{
    measureAction(
        state,
        [](DemoWorld& world) {
            world.step(world.driver().type("phoneNumber", "13800000001"));
            world.step(world.driver().tap("获取验证码"));
            world.step(world.driver().type("passWord", "1234"));
        },
        [](DemoWorld& world) { return world.driver().tap("登录"); });
}
BENCHMARK(SignIn)->UseManualTime()->Unit(benchmark::kMillisecond)->Apply(fixedCounts<3>);

void FilterConfirm(benchmark::State& state)
{
    measureAction(
        state,
        [](DemoWorld& world) {
            world.signIn("13800000001");
            world.step(world.driver().tap("筛选"));
            world.step(world.driver().tap("人工智能"));
            world.step(world.driver().tap("杭州"));
        },
        [](DemoWorld& world) { return world.driver().tap("确定"); });
}
BENCHMARK(FilterConfirm)->UseManualTime()->Unit(benchmark::kMillisecond)->Apply(fixedCounts<3>);

void DetailsFromCollectedList(benchmark::State& state)
{
    measureAction(
        state,
        [](DemoWorld& world) {
            world.signIn("13800000001");
            world.step(world.driver().tap("我的"));
            world.step(world.driver().tap("收藏的项目"));
        },
        // The demo investor has collected it.
        [](DemoWorld& world) { return world.driver().tap("青橙健康"); });
}
BENCHMARK(DetailsFromCollectedList)->UseManualTime()->Unit(benchmark::kMillisecond)->Apply(fixedCounts<3>);

void ArrangingSubmit(benchmark::State& state)
{
    measureAction(
        state,
        [](DemoWorld& world) {
            world.signIn("13800000001");
            world.step(world.driver().tap("云栖智算"));
            world.step(world.driver().tap("安排会议"));
            world.step(world.driver().tapNamed("day2"));
            world.step(world.driver().tap("14:00"));
            world.step(world.driver().tap("下一步"));
        },
        [](DemoWorld& world) { return world.driver().tap("提交"); });
}
BENCHMARK(ArrangingSubmit)->UseManualTime()->Unit(benchmark::kMillisecond)->Apply(fixedCounts<3>);

} // namespace
