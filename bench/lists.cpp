// Pages of 10 rows beside pages of 10,000, in one run:
//
//   build/bench_lists
//
// The real application metered (harness/MeteredApplication.h). Each
// iteration plays one person's step until it has settled and reports
// slowestMs, the main thread's CPU time of its slowest frame, and totalMs,
// all of the step's. The steps:
//   ProjectSideLists: the project side opens the meetings tab (its list of
//   meetings to confirm loads), then "已确认" and "已结束" (each loads its own);
//   the slowest frame of the three.
//   PreferenceReply: the investor's filter panel, "立即看看": the stored
//   preference arrives (its reply holding a list of the rows' size besides)
//   and the home list loads the projects it names, the page of the rows' size.
// Goal: /10000 within a frame (16.7 ms), as /10 is.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include "Foundation/Value.h"
#include "harness/MeteredApplication.h"
#include "harness/SmokeRun.h"
#include "support/RequestDecoder.h"
#include "support/SampleProjectRow.h"

namespace {

constexpr const char* kDictionary =
    R"({"retCode":1,"data":{"dicts":[{"id":"d1","name":"不限","val":"0","type":1},)"
    R"({"id":"d2","name":"人工智能","val":"101","type":1},{"id":"d6","name":"北京","val":"110100","type":2},)"
    R"({"id":"d9","name":"A轮","val":"303","type":3}]}})";

fnd::Value meetingRow(long index, int status)
{
    return {{"id", "m" + std::to_string(index)},
            {"projectId", "p1"},
            {"projectName", "云栖智算"},
            {"type", 1},
            {"address", "杭州市西湖区文三路90号"},
            {"status", status},
            {"statusStr", "待确认"},
            {"meetingTime", "1460165400000"},
            {"investmentUid", "u" + std::to_string(index)},
            {"investmentName", "刘晓雯"},
            {"investmentPhone", "13900000011"},
            {"faName", "刘晓雯"},
            {"faPhone", "13900000011"},
            {"projectUsername", "周明远"},
            {"projectPhone", "13800000002"}};
}

std::string meetingsPage(long rows, int status)
{
    fnd::Value items = fnd::Value::array();
    for (long index = 0; index < rows; ++index)
        items.push_back(meetingRow(index, status));
    return fnd::Value {{"retCode", 1},
                       {"data", {{"meetings", items}}},
                       {"page", {{"totalCount", rows}, {"lastPage", false}}}}
        .dump();
}

std::string projectsPage(long rows)
{
    fnd::Value items = fnd::Value::array();
    for (long index = 0; index < rows; ++index)
        items.push_back(sampleProjectRow(index));
    return fnd::Value {{"retCode", 1}, {"data", {{"projects", items}}}, {"page", {{"lastPage", false}}}}.dump();
}

// A stored preference, with a list of `rows` earlier choices beside it.
std::string preferenceReply(long rows)
{
    fnd::Value earlier = fnd::Value::array();
    for (long index = 0; index < rows; ++index)
        earlier.push_back({{"fieldId", "101"}, {"cityId", "110100"}, {"raundId", "303"}, {"id", std::to_string(index)}});
    return fnd::Value {{"retCode", 1},
                       {"data", {{"fieldId", "101"}, {"cityId", "110100"}, {"raundId", "303"}, {"history", earlier}}}}
        .dump();
}

ScriptedTransport::Matcher requestsOf(const std::string& action, const std::string& status)
{
    return [action, status](const ScriptedTransport::Request& request) {
        std::optional<DecodedRequest> decoded = decodeRequest(request);
        const std::string* sent = decoded ? decoded->find("status") : nullptr;
        return decoded && decoded->action == action && (status.empty() || (sent && *sent == status));
    };
}

void report(benchmark::State& state, double slowest, double total)
{
    state.SetIterationTime(slowest / 1000);
    state.counters["slowestMs"] = slowest;
    state.counters["totalMs"] = total;
}

void ProjectSideLists(benchmark::State& state)
{
    const long rows = state.range(0);
    for (auto _ : state) {
        MeteredApplication application(2, [rows](ScriptedTransport& server) {
            for (const char* status : {"notConfirm", "confirm", "end"})
                server.on(requestsOf("/meeting/getProjectMeetings.json", status),
                          ScriptedTransport::reply(meetingsPage(rows, std::string(status) == "end" ? 6 : 1)));
        });
        double slowest = 0;
        double total = 0;
        for (const char* tab : {"会议", "已确认", "已结束"}) {
            const FrameMeter::Frame frame = application.measure([&] { return application.driver().tap(tab); });
            slowest = std::max(slowest, frame.milliseconds);
            total += application.totalMilliseconds();
        }
        if (!application.failure().empty()) {
            state.SkipWithError(application.failure().c_str());
            break;
        }
        report(state, slowest, total);
    }
}
BENCHMARK(ProjectSideLists)->Arg(10)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond)->Apply(fixedCounts<3>);

void PreferenceReply(benchmark::State& state)
{
    const long rows = state.range(0);
    for (auto _ : state) {
        MeteredApplication application(1, [rows](ScriptedTransport& server) {
            server.on(actionIs("/project/query.json"), ScriptedTransport::reply(projectsPage(rows)));
            server.on(actionIs("/user/getFavorite.json"), ScriptedTransport::reply(preferenceReply(rows)));
            server.on(actionIs("/project/getDict.json"), ScriptedTransport::reply(kDictionary));
        });
        application.step([&] { return application.driver().tap("筛选"); });
        const FrameMeter::Frame frame = application.measure([&] { return application.driver().tap("立即看看"); });
        if (!application.failure().empty()) {
            state.SkipWithError(application.failure().c_str());
            break;
        }
        report(state, frame.milliseconds, application.totalMilliseconds());
    }
}
BENCHMARK(PreferenceReply)->Arg(10)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond)->Apply(fixedCounts<3>);

} // namespace
