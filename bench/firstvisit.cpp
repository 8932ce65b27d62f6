// First visits, each in a fresh process:
//
//   build/bench_firstvisit
//
// A demo user (a DemoWorld: the real application against the stand-in)
// opens a screen for the first time in the process, leaves it and opens it
// again. Each visit's time is the main thread's CPU time from the tap until
// the screen has settled (its replies taken, every frame drawn). The screens,
// the investor's unless said: every tab of both roles (the investor's
// meetings, messages and "我的"; the project side's meetings, messages and
// "我的"), and the screens a person opens often: the chat (from a project's
// details, its customer-service button), a project's details (from the home
// list), the home list's filter panel, the search, the system messages (from
// the messages tab), the collected and followed projects, the investment
// preferences, the personal information and the settings (from "我的"). The
// project side's meetings tab is measured twice: its plain second visit only
// draws the lists it keeps, so sideMeetingsAnew sets its first visit beside a
// second one that does the same work in a tab made anew. The
// iteration time is the first visit; the counters are both visits and their
// ratio (_median rows, five processes each). Goal: every first visit under
// 12 ms and within 2x the second.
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
constexpr const char* kProjectSide = "13800000002";

// How a person reaches a screen, opens it, and leaves it again, signed in as `phone`.
struct Visit {
    std::function<void(DemoWorld&)> reach;
    std::function<host::Outcome(host::Driver&)> open;
    std::function<host::Outcome(host::Driver&)> leave;
    const char* phone = kInvestor;
    // What the person does after leaving, before the second visit.
    std::function<void(DemoWorld&)> meanwhile = [](DemoWorld&) {};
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

// A tab of the tab bar, left for the first tab.
Visit tabVisit(const char* title, const char* firstTab, const char* phone = kInvestor)
{
    return {[](DemoWorld&) {}, [title](host::Driver& driver) { return driver.tap(title); },
            [firstTab](host::Driver& driver) { return driver.tap(firstTab); }, phone};
}

// A screen pushed from the tab `tab` by tapping `title`, left by its back control `back`.
Visit pushedVisit(const char* tab, const char* title, const char* back = "naviBack", const char* phone = kInvestor)
{
    return {[tab](DemoWorld& world) { world.step(world.driver().tap(tab)); },
            [title](host::Driver& driver) { return driver.tap(title); },
            [back](host::Driver& driver) { return driver.tapNamed(back); }, phone};
}

// The project side's meetings tab keeps its lists while the tab lives, so
// its plain second visit only draws them again. Here the second visit does
// the first one's work, in a tab made anew: the person signs out from the
// settings and in again between the visits, and the new tab loads its list.
Visit sideMeetingsAnewVisit()
{
    Visit visit = tabVisit("会议", "项目", kProjectSide);
    visit.leave = [](host::Driver& driver) { return driver.tap("我的"); };
    visit.meanwhile = [](DemoWorld& world) {
        world.step(world.driver().tap("设置"));
        world.step(world.driver().tap("退出登录"));
        world.step(world.driver().pressAlertButton("确认"));
        world.signIn(kProjectSide);
    };
    return visit;
}

Visit searchVisit()
{
    return {[](DemoWorld&) {}, [](host::Driver& driver) { return driver.tapNamed("searchButton"); },
            [](host::Driver& driver) { return driver.tapNamed("naviBack"); }};
}

// In the fresh process: both visits, printed as "FIRST_MS SECOND_MS".
int visitTwice(const Visit& visit)
{
    DemoWorld world;
    world.signIn(visit.phone);
    visit.reach(world);
    world.measure([&] { return visit.open(world.driver()); });
    const double first = world.frames().totalMilliseconds();
    world.step(visit.leave(world.driver()));
    visit.meanwhile(world);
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
    && addFreshProcessTask("visit-filter", [] { return visitTwice(filterVisit()); })
    && addFreshProcessTask("visit-messages", [] { return visitTwice(tabVisit("消息", "项目")); })
    && addFreshProcessTask("visit-mine", [] { return visitTwice(tabVisit("我的", "项目")); })
    && addFreshProcessTask("visit-side-meetings", [] { return visitTwice(tabVisit("会议", "项目", kProjectSide)); })
    && addFreshProcessTask("visit-side-meetings-anew", [] { return visitTwice(sideMeetingsAnewVisit()); })
    && addFreshProcessTask("visit-side-messages", [] { return visitTwice(tabVisit("消息", "项目", kProjectSide)); })
    && addFreshProcessTask("visit-side-mine", [] { return visitTwice(tabVisit("我的", "项目", kProjectSide)); })
    && addFreshProcessTask("visit-search", [] { return visitTwice(searchVisit()); })
    && addFreshProcessTask("visit-system-messages", [] { return visitTwice(pushedVisit("消息", "系统消息", "back")); })
    && addFreshProcessTask("visit-collected", [] { return visitTwice(pushedVisit("我的", "收藏的项目")); })
    && addFreshProcessTask("visit-followed", [] { return visitTwice(pushedVisit("我的", "我跟进的项目")); })
    && addFreshProcessTask("visit-preferences", [] { return visitTwice(pushedVisit("我的", "投资偏好")); })
    && addFreshProcessTask("visit-personal", [] {
           Visit visit = pushedVisit("我的", "", "naviBack");
           visit.open = [](host::Driver& driver) { return driver.tapNamed("headImage"); };
           return visitTwice(visit);
       })
    && addFreshProcessTask("visit-settings", [] { return visitTwice(pushedVisit("我的", "设置")); });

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
BENCHMARK_CAPTURE(FirstVisit, messages, "visit-messages")->UseManualTime()->Unit(benchmark::kMillisecond)->Apply(fixedCounts<1, 5>);
BENCHMARK_CAPTURE(FirstVisit, mine, "visit-mine")->UseManualTime()->Unit(benchmark::kMillisecond)->Apply(fixedCounts<1, 5>);
BENCHMARK_CAPTURE(FirstVisit, sideMeetings, "visit-side-meetings")->UseManualTime()->Unit(benchmark::kMillisecond)->Apply(fixedCounts<1, 5>);
BENCHMARK_CAPTURE(FirstVisit, sideMeetingsAnew, "visit-side-meetings-anew")->UseManualTime()->Unit(benchmark::kMillisecond)->Apply(fixedCounts<1, 5>);
BENCHMARK_CAPTURE(FirstVisit, sideMessages, "visit-side-messages")->UseManualTime()->Unit(benchmark::kMillisecond)->Apply(fixedCounts<1, 5>);
BENCHMARK_CAPTURE(FirstVisit, sideMine, "visit-side-mine")->UseManualTime()->Unit(benchmark::kMillisecond)->Apply(fixedCounts<1, 5>);
BENCHMARK_CAPTURE(FirstVisit, search, "visit-search")->UseManualTime()->Unit(benchmark::kMillisecond)->Apply(fixedCounts<1, 5>);
BENCHMARK_CAPTURE(FirstVisit, systemMessages, "visit-system-messages")->UseManualTime()->Unit(benchmark::kMillisecond)->Apply(fixedCounts<1, 5>);
BENCHMARK_CAPTURE(FirstVisit, collected, "visit-collected")->UseManualTime()->Unit(benchmark::kMillisecond)->Apply(fixedCounts<1, 5>);
BENCHMARK_CAPTURE(FirstVisit, followed, "visit-followed")->UseManualTime()->Unit(benchmark::kMillisecond)->Apply(fixedCounts<1, 5>);
BENCHMARK_CAPTURE(FirstVisit, preferences, "visit-preferences")->UseManualTime()->Unit(benchmark::kMillisecond)->Apply(fixedCounts<1, 5>);
BENCHMARK_CAPTURE(FirstVisit, personal, "visit-personal")->UseManualTime()->Unit(benchmark::kMillisecond)->Apply(fixedCounts<1, 5>);
BENCHMARK_CAPTURE(FirstVisit, settings, "visit-settings")->UseManualTime()->Unit(benchmark::kMillisecond)->Apply(fixedCounts<1, 5>);

} // namespace
