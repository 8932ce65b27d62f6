#include <benchmark/benchmark.h>

#include <functional>
#include "Host/Driver.h"
#include "harness/DemoWorld.h"
#include "harness/SmokeRun.h"

// Ordinary actions on the demo data, each in a DemoWorld of its own (the real
// application against the stand-in): an action's time is all the main
// thread's CPU time it takes, from the tap until it has settled. Its slowest
// single frame is a counter, "slowest_ms", with its label.
//
//   build/bench_actions
namespace {

// Each iteration a fresh world; its time is the action's main-thread time.
void measureAction(benchmark::State& state, const std::function<void(DemoWorld&)>& reach,
                   const std::function<host::Outcome(DemoWorld&)>& action)
{
    if (!DemoWorld::hasStandIn()) {
        state.SkipWithError("the stand-in did not start (build standin-server first)");
        return;
    }
    for (auto _ : state) {
        DemoWorld world;
        reach(world);
        world.measure([&] { return action(world); });
        if (!world.failure().empty()) {
            state.SkipWithError(world.failure().c_str());
            break;
        }
        state.SetIterationTime(world.frames().totalMilliseconds() / 1000);
        state.counters["slowest_ms"] = world.frames().slowest().milliseconds;
        state.SetLabel("slowest: " + world.frames().slowest().when);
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
