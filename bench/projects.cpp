#include <benchmark/benchmark.h>

#include <iterator>
#include <memory>
#include <string>
#include "Foundation/Log.h"
#include "Graphics/Canvas.h"
#include "Graphics/Image.h"
#include "Host/FramePump.h"
#include "Projects/projectVC.h"
#include "Projects/scrollViewTool.h"
#include "UI/NavigationController.h"
#include "UI/ScrollView.h"
#include "UI/TabBarController.h"
#include "UI/TableView.h"
#include "UI/Window.h"
#include "UI/WindowRenderer.h"
#include "harness/CappedTransport.h"
#include "harness/MeteredApplication.h"
#include "harness/SmokeRun.h"
#include "support/RequestDecoder.h"
#include "support/ScriptedFetcher.h"
#include "support/ScriptedTransport.h"
#include "support/RepeatedText.h"
#include "support/SampleProjectRow.h"
#include "support/TestHost.h"

// The investor's home list as the phone draws it, 375 x 667 points at scale 2:
// the banner carousel over the project cards, in the tab bar, with the real
// screen, cards and list helper. A frame has 16.7 ms.
namespace {

// The home list holding `rows` projects (one reply), shown and drawn once.
struct HomeList {
    explicit HomeList(long rows)
    {
        fnd::Value projects = fnd::Value::array();
        for (long index = 0; index < rows; ++index)
            projects.push_back(sampleProjectRow(index));
        std::string list = fnd::Value {{"retCode", 1}, {"data", {{"projects", projects}}},
                                       {"page", {{"lastPage", false}}}}.dump();
        fnd::Value banners = fnd::Value::array();
        for (int index = 0; index < 3; ++index)
            banners.push_back({{"imageUrl", "http://pictures/banner" + std::to_string(index) + ".png"},
                               {"url", "http://pages/b.html"}, {"redirectType", 2}, {"width", 750}, {"height", 320}});
        std::string bannerReply = fnd::Value {{"retCode", 1}, {"data", {{"banners", banners}}}}.dump();
        capped = CappedTransport::installOver(host);
        host.transport().on(actionIs("/project/query.json"), ScriptedTransport::reply(list));
        host.transport().on(actionIs("/user/getBanner.json"), ScriptedTransport::reply(bannerReply));
        std::string picture = gfx::Image::solid({60, 60}, 0xff3399ff, 2)->encodePNG();
        host.fetcher().onBody(kSampleProjectPicture, picture);
        for (int index = 0; index < 3; ++index)
            host.fetcher().onBody("http://pictures/banner" + std::to_string(index) + ".png",
                                  gfx::Image::solid({375, 160}, 0xffe94f3f, 2)->encodePNG());
        auto tabs = ui::TabBarController::create();
        tabs->setViewControllers({ui::NavigationController::create(projectVC::create())});
        host.show(tabs);
        host.driver().advance(1);
        table = host.driver().viewNamed<ui::TableView>("tableView");
        window = host.driver().window();
        ui::renderWindow(*window, canvas);
    }

    fnd::LogCapture quiet {[](const std::string&) {}};
    TestHost host;
    std::shared_ptr<CappedTransport> capped;
    ui::TableView* table = nullptr;
    ui::Window* window = nullptr;
    gfx::Canvas canvas {{375, 667}, 2};
};

// One whole frame of the home list: banner and the cards in view.
void HomeListFrame(benchmark::State& state)
{
    HomeList home(10);
    for (auto _ : state) {
        home.window->setNeedsRender();
        ui::renderWindow(*home.window, home.canvas);
    }
}
BENCHMARK(HomeListFrame)->Unit(benchmark::kMillisecond);

// A scroll of one screen height (667 points) through a list of 1,000
// projects, 20 points a frame: each iteration is one frame of it, the
// content moved, laid out (cards leave, are reused and refilled) and drawn.
void ScrollFrameThrough1000Projects(benchmark::State& state)
{
    HomeList home(1000);
    if (!home.capped->refused().empty() || home.table->numberOfRowsInSection(0) != 1000
        || home.table->contentSize().height < 200000) {
        state.SkipWithError("the list does not hold the 1,000 projects");
        return;
    }
    const double start = 500 * 210.0;
    double offset = start;
    for (auto _ : state) {
        offset = offset + 20 > start + 667 ? start : offset + 20;
        home.table->setContentOffset({0, offset});
        ui::renderWindow(*home.window, home.canvas);
    }
}
BENCHMARK(ScrollFrameThrough1000Projects)->Unit(benchmark::kMillisecond);

// The banner carousel's paging scroll view on the home list.
ui::ScrollView* carouselPages(ui::Window& window)
{
    ui::View* carousel =
        window.findView([](const ui::View& view) { return dynamic_cast<const scrollViewTool*>(&view) != nullptr; });
    if (!carousel)
        return nullptr;
    return dynamic_cast<ui::ScrollView*>(carousel->findView([](const ui::View& view) {
        return dynamic_cast<const ui::ScrollView*>(&view) != nullptr;
    }));
}

// The window host's frames on the home list, drawn by its frame pump as the
// desktop window draws them. CarouselFrame: one step of the banner carousel's
// page animation (a 60th of the 0.3 s glide from one banner to the next) and
// the frame that shows it. Its limit, FullWindowFrame: a frame of the whole
// window. The goal: a carousel frame within a third of a full one.
void CarouselFrame(benchmark::State& state)
{
    HomeList home(10);
    ui::ScrollView* pages = carouselPages(*home.window);
    if (!pages) {
        state.SkipWithError("the home list shows no banner carousel");
        return;
    }
    host::FramePump pump([](const gfx::Canvas&, const gfx::Rect&) {});
    pump.drawIfNeeded();
    const double width = pages->bounds().width();
    const double step = width / (0.3 * 60);
    double offset = width;
    for (auto _ : state) {
        offset = offset + step >= 2 * width ? width : offset + step;
        pages->setContentOffset({offset, 0});
        if (!pump.drawIfNeeded())
            state.SkipWithError("the carousel's step drew no frame");
    }
}
BENCHMARK(CarouselFrame)->Unit(benchmark::kMillisecond);

void FullWindowFrame(benchmark::State& state)
{
    HomeList home(10);
    host::FramePump pump([](const gfx::Canvas&, const gfx::Rect&) {});
    for (auto _ : state) {
        home.window->setNeedsRender();
        if (!pump.drawIfNeeded())
            state.SkipWithError("the window drew no frame");
    }
}
BENCHMARK(FullWindowFrame)->Unit(benchmark::kMillisecond);

// The headless driver's frame of the same window (a tour's frame step, a
// test's or a tour's picture), beside FullWindowFrame: goal within 1.1x of it.
void HeadlessFrame(benchmark::State& state)
{
    HomeList home(10);
    for (auto _ : state) {
        home.window->setNeedsRender();
        if (!home.host.driver().drawFrame())
            state.SkipWithError("the driver drew no frame");
    }
}
BENCHMARK(HeadlessFrame)->Unit(benchmark::kMillisecond);

// Server texts of a megabyte in the fields a person reads, beside the
// ordinary texts (/0), on the real application metered
// (harness/MeteredApplication.h), every reply within the application's cap
// (net::HttpTransport::kMaximumReplyBytes, 16 MiB): HomeListTexts, the frames
// after the home list's page of 10 projects arrives, each row holding a
// megabyte in one of the seven texts a card reads, in turn; DetailsTexts, a
// project's details opened from the list, a megabyte in each of its fourteen
// texts but the team's; CollectedTexts, the collected projects opened from
// "我的", a page as the home list's. Each reports slowestMs, the main thread's
// CPU time of the slowest frame, and totalMs, all of the step's. Goal: /1
// within a frame (16.7 ms).
constexpr size_t kMegabyte = 1 << 20;

const char* const kCardKeys[] = {"name", "intro", "field", "city", "raund", "amount", "address"};
const char* const kDetailKeys[] = {"conference", "investment", "market", "product", "business", "company", "outcomes"};

const std::string& megabyteText()
{
    static const std::string huge = filledTo("投资人认证后可以查看全部项目的详细资料 ", kMegabyte);
    return huge;
}

// The sample row, its texts in the card's form; `megabyteKey` (if any) holds a megabyte.
fnd::Value projectRow(long index, const std::string& megabyteKey)
{
    fnd::Value row = sampleProjectRow(index);
    for (const std::string key : kCardKeys)
        row[key] = key == megabyteKey ? megabyteText()
                                      : fnd::displayText(fnd::at(row, key)) + (key == "address" ? "杭州" : "");
    return row;
}

std::string projectsReply(bool megabytes)
{
    fnd::Value projects = fnd::Value::array();
    for (long index = 0; index < 10; ++index)
        projects.push_back(projectRow(index, megabytes ? kCardKeys[index % std::size(kCardKeys)] : ""));
    return fnd::Value {{"retCode", 1}, {"data", {{"projects", projects}}}, {"page", {{"lastPage", false}}}}.dump();
}

std::string detailsReply(bool megabytes)
{
    fnd::Value project = projectRow(0, "");
    for (const char* key : kDetailKeys)
        project[key] = "亮点一/n亮点二";
    if (megabytes) {
        for (const char* key : kCardKeys)
            project[key] = megabyteText();
        for (const char* key : kDetailKeys)
            project[key] = megabyteText();
    }
    project["uid"] = "u2001";
    project["team"] = fnd::Value::array({{{"name", "周明远"}, {"position", "CEO"}, {"intro", "十年经验"}}}).dump();
    return fnd::Value {{"retCode", 1}, {"data", {{"project", project}}}}.dump();
}

void reportStep(benchmark::State& state, MeteredApplication& application, const FrameMeter::Frame& slowest)
{
    if (!application.failure().empty()) {
        state.SkipWithError(application.failure().c_str());
        return;
    }
    state.SetIterationTime(slowest.milliseconds / 1000);
    state.counters["slowestMs"] = slowest.milliseconds;
    state.counters["totalMs"] = application.totalMilliseconds();
}

// The investor's application, the home list's page and the project's details answered.
struct TextsWorld {
    explicit TextsWorld(bool megabytes)
        : application(1, [megabytes](ScriptedTransport& server) {
            server.onHeld(actionIs("/project/query.json"), ScriptedTransport::reply(projectsReply(megabytes)));
            server.on(actionIs("/project/getDetails.json"), ScriptedTransport::reply(detailsReply(megabytes)));
            server.on(actionIs("/collection/query.json"), ScriptedTransport::reply(projectsReply(megabytes)));
        })
    {
    }

    FrameMeter::Frame pageArrives()
    {
        return application.measure([this] {
            application.server().releaseAllHeld();
            return host::Outcome::success();
        });
    }

    MeteredApplication application;
};

void HomeListTexts(benchmark::State& state)
{
    for (auto _ : state) {
        TextsWorld world(state.range(0) != 0);
        reportStep(state, world.application, world.pageArrives());
    }
}
BENCHMARK(HomeListTexts)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Apply(fixedCounts<3>);

void DetailsTexts(benchmark::State& state)
{
    for (auto _ : state) {
        TextsWorld world(state.range(0) != 0);
        world.pageArrives();
        reportStep(state, world.application,
                   world.application.measure([&] { return world.application.driver().tapNamed("viewlable"); }));
    }
}
BENCHMARK(DetailsTexts)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Apply(fixedCounts<3>);

void CollectedTexts(benchmark::State& state)
{
    for (auto _ : state) {
        TextsWorld world(state.range(0) != 0);
        world.pageArrives();
        world.application.step([&] { return world.application.driver().tap("我的"); });
        reportStep(state, world.application,
                   world.application.measure([&] { return world.application.driver().tap("收藏的项目"); }));
    }
}
BENCHMARK(CollectedTexts)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Apply(fixedCounts<3>);

} // namespace
