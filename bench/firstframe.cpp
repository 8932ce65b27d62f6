#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>
#include "Foundation/Log.h"
#include "Foundation/Value.h"
#include "Graphics/Canvas.h"
#include "Meetings/ConferenceVC.h"
#include "Projects/projectVC.h"
#include "UI/NavigationController.h"
#include "UI/TabBarController.h"
#include "UI/ViewController.h"
#include "UI/Window.h"
#include "UI/WindowRenderer.h"
#include "support/RequestDecoder.h"
#include "support/ScriptedTransport.h"
#include "support/SampleProjectRow.h"
#include "support/TestHost.h"
#include "harness/CappedTransport.h"

// The first frame of a list after its page arrives, for a page of 10 rows and
// one of 10,000 in the same run: the reply read, the rows made and the frame
// drawn, as the main thread does it between the reply and the screen showing
// it. The two should be close: rows are measured and filled as they come into
// view, so the rows off screen cost little. The investor's home list (project
// cards with pictures) and the investor's meetings (meeting cards).
namespace {


fnd::Value meetingRow(long index)
{
    return {{"id", "m" + std::to_string(index)},
            {"projectId", "p1"},
            {"projectName", "云栖智算"},
            {"type", 1},
            {"address", "杭州市西湖区文三路90号"},
            {"status", 2},
            {"statusStr", "待反馈"},
            {"meetingTime", "1460165400000"},
            {"faName", "刘晓雯"},
            {"faPhone", "13900000011"},
            {"projectUsername", "周明远"},
            {"projectPhone", "13800000002"}};
}

std::string page(const char* key, long rows, fnd::Value (*row)(long))
{
    fnd::Value items = fnd::Value::array();
    for (long index = 0; index < rows; ++index)
        items.push_back(row(index));
    return fnd::Value {{"retCode", 1}, {"data", {{key, items}}}, {"page", {{"lastPage", false}}}}.dump();
}

// The requests for `action` whose "status" is `status` (any, when empty).
ScriptedTransport::Matcher requestsOf(const std::string& action, const std::string& status)
{
    return [action, status](const ScriptedTransport::Request& request) {
        std::optional<DecodedRequest> decoded = decodeRequest(request);
        const std::string* sent = decoded ? decoded->find("status") : nullptr;
        return decoded && decoded->action == action && (status.empty() || (sent && *sent == status));
    };
}

// The screen in a tab bar, its page's reply held back until timing starts.
struct ListOnScreen {
    ListOnScreen(std::shared_ptr<ui::ViewController> screen, ScriptedTransport::Matcher list, std::string reply)
    {
        capped = CappedTransport::installOver(host);
        host.transport().onHeld(std::move(list), ScriptedTransport::reply(std::move(reply)));
        host.transport().on(actionIs("/user/getBanner.json"), ScriptedTransport::reply(R"({"retCode":1})"));
        auto tabs = ui::TabBarController::create();
        tabs->setViewControllers({ui::NavigationController::create(std::move(screen))});
        host.show(tabs);
        host.driver().advance(1);
        ui::renderWindow(*host.driver().window(), canvas);
    }

    // The reply arrives, is read into rows, and the frame after it is drawn;
    // false when the application refused the reply for its size.
    bool firstFrame()
    {
        host.transport().releaseAllHeld();
        host.driver().drain();
        ui::renderWindow(*host.driver().window(), canvas);
        return capped->refused().empty();
    }

    fnd::LogCapture quiet {[](const std::string&) {}};
    TestHost host;
    std::shared_ptr<CappedTransport> capped;
    gfx::Canvas canvas {{375, 667}, 2};
};

template <typename Make>
void measureFirstFrames(benchmark::State& state, const Make& make)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto list = make(state.range(0));
        state.ResumeTiming();
        const bool arrived = list->firstFrame();
        state.PauseTiming();
        list.reset();
        state.ResumeTiming();
        if (!arrived) {
            state.SkipWithError("the application refuses the page for its size");
            break;
        }
    }
}

void HomeListFirstFrame(benchmark::State& state)
{
    measureFirstFrames(state, [](long rows) {
        return std::make_unique<ListOnScreen>(projectVC::create(), requestsOf("/project/query.json", ""),
                                              page("projects", rows, sampleProjectRow));
    });
}
BENCHMARK(HomeListFirstFrame)->Arg(10)->Arg(10000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void MeetingsListFirstFrame(benchmark::State& state)
{
    measureFirstFrames(state, [](long rows) {
        return std::make_unique<ListOnScreen>(ConferenceVC::create(),
                                              requestsOf("/meeting/getMeetings.json", "unfinished"),
                                              page("meetings", rows, meetingRow));
    });
}
BENCHMARK(MeetingsListFirstFrame)->Arg(10)->Arg(10000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace
