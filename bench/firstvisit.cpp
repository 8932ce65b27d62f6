// First visits, each in a fresh process:
//
//   build/bench_firstvisit
//
// The demo investor (a DemoWorld: the real application against the stand-in)
// opens a screen for the first time in the process, leaves it and opens it
// again. Each visit's time is the main thread's CPU time from the tap until
// the screen has settled (its replies taken, every frame drawn). The screens:
// the chat (from a project's details, its customer-service button), a
// project's details (from the home list), the meetings tab (from the projects
// tab) and the home list's filter panel. The iteration time is the first
// visit; the counters are both visits and their ratio (_median rows, five
// processes each). Goal: every first visit under 12 ms and within 2x the second.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include "Host/Driver.h"
#include "UI/ScrollView.h"
#include "harness/DemoWorld.h"
#include "harness/FreshProcess.h"
#include "harness/SmokeRun.h"

namespace {

constexpr const char* kInvestor = "13800000001";

// How a person reaches a screen, opens it, and leaves it again.
struct Visit {
    std::function<void(DemoWorld&)> reach;
    std::function<host::Outcome(host::Driver&)> open;
    std::function<host::Outcome(host::Driver&)> leave;
};

Visit chatVisit()
{
    return {[](DemoWorld& world) { world.step(world.driver().tap("云栖智算")); },
            [](host::Driver& driver) { return driver.tapNamed("messageAction"); },
            [](host::Driver& driver) { return driver.tapNamed("naviBack"); }};
}

Visit detailsVisit()
{
    return {[](DemoWorld&) {}, [](host::Driver& driver) { return driver.tap("云栖智算"); },
            [](host::Driver& driver) { return driver.tapNamed("naviBack"); }};
}

Visit meetingsVisit()
{
    return {[](DemoWorld&) {}, [](host::Driver& driver) { return driver.tap("会议"); },
            [](host::Driver& driver) { return driver.tap("项目"); }};
}

Visit filterVisit()
{
    // The list scrolled past its banners first, whose turning would otherwise
    // draw frames of its own while the panel opens.
    return {[](DemoWorld& world) {
                auto* list = world.driver().viewNamed<ui::ScrollView>("tableView");
                world.step(list ? world.driver().scrollTo(*list, {0, 400}) : host::Outcome::failure("no list"));
            },
            [](host::Driver& driver) { return driver.tap("筛选"); },
            [](host::Driver& driver) { return driver.tap("筛选"); }};
}

// In the fresh process: both visits, printed as "FIRST_MS SECOND_MS".
int visitTwice(const Visit& visit)
{
    DemoWorld world;
    world.signIn(kInvestor);
    visit.reach(world);
    world.measure([&] { return visit.open(world.driver()); });
    const double first = world.frames().totalMilliseconds();
    world.step(visit.leave(world.driver()));
    world.measure([&] { return visit.open(world.driver()); });
    const double second = world.frames().totalMilliseconds();
    if (!world.failure().empty()) {
        std::fprintf(stderr, "%s\n", world.failure().c_str());
        return 1;
    }
    std::printf("%f %f\n", first, second);
    return 0;
}

const bool registered = addFreshProcessTask("visit-chat", [] { return visitTwice(chatVisit()); })
    && addFreshProcessTask("visit-details", [] { return visitTwice(detailsVisit()); })
    && addFreshProcessTask("visit-meetings", [] { return visitTwice(meetingsVisit()); })
    && addFreshProcessTask("visit-filter", [] { return visitTwice(filterVisit()); });

void FirstVisit(benchmark::State& state, const std::string& task)
{
    for (auto _ : state) {
        const std::optional<std::string> printed = runInFreshProcess(task);
        double first = -1;
        double second = -1;
        if (printed)
            std::istringstream(*printed) >> first >> second;
        if (first < 0 || second <= 0) {
            state.SkipWithError(("the process for " + task + " failed (is standin-server built?)").c_str());
            break;
        }
        state.SetIterationTime(first / 1000);
        state.counters["firstMs"] = first;
        state.counters["secondMs"] = second;
        state.counters["ratio"] = first / second;
    }
}
BENCHMARK_CAPTURE(FirstVisit, chat, "visit-chat")->UseManualTime()->Unit(benchmark::kMillisecond)->Apply(fixedCounts<1, 5>);
BENCHMARK_CAPTURE(FirstVisit, details, "visit-details")->UseManualTime()->Unit(benchmark::kMillisecond)->Apply(fixedCounts<1, 5>);
BENCHMARK_CAPTURE(FirstVisit, meetings, "visit-meetings")->UseManualTime()->Unit(benchmark::kMillisecond)->Apply(fixedCounts<1, 5>);
BENCHMARK_CAPTURE(FirstVisit, filter, "visit-filter")->UseManualTime()->Unit(benchmark::kMillisecond)->Apply(fixedCounts<1, 5>);

} // namespace
