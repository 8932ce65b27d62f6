#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>
#include <gtest/gtest.h>

#include "Foundation/DispatchQueue.h"
#include "Foundation/Memory.h"
#include "Foundation/RunLoop.h"
#include "Graphics/Canvas.h"
#include "Host/FramePump.h"
#include "Host/WindowHost.h"
#include "Net/Transport.h"
#include "UI/ImageView.h"
#include "UI/Label.h"
#include "UI/ScrollView.h"
#include "UI/TableView.h"
#include "UI/TableViewCell.h"
#include "UI/WebView.h"
#include "UI/Window.h"
#include "support/SampleScreen.h"
#include "support/ScriptedFetcher.h"
#include "support/ScriptedTransport.h"
#include "support/TestHost.h"

TEST(HostFramePump, DrawsTheKeyWindowOnlyWhenItNeedsDrawing)
{
    TestHost host;
    host.show(SampleScreen::createInNavigation());
    std::vector<std::string> frames;
    host::FramePump pump([&frames](const gfx::Canvas& frame, const gfx::Rect&) { frames.push_back(frame.encodePNG()); });
    fnd::RunLoop& loop = fnd::RunLoop::main();

    loop.runOnce(0);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_TRUE(frames[0] == host.driver().screenshotPNG()) << "the pump drew another picture than the driver";
    loop.runOnce(0);
    EXPECT_EQ(frames.size(), 1u) << "nothing changed, yet a frame was drawn";

    ASSERT_TRUE(host.driver().tap("点我"));
    loop.runOnce(0);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_TRUE(frames[1] == host.driver().screenshotPNG());
    EXPECT_FALSE(frames[1] == frames[0]) << "the tap's count is not in the new frame";
}

// After the first frame, a frame redraws only what changed into the one
// canvas the pump keeps, and that canvas shows what a whole frame shows.
TEST(HostFramePump, RedrawsOnlyWhatChangedIntoTheFrameItKeeps)
{
    TestHost host;
    host.show(SampleScreen::createInNavigation());
    std::vector<gfx::Rect> changes;
    const gfx::Canvas* kept = nullptr;
    host::FramePump pump([&](const gfx::Canvas& frame, const gfx::Rect& changed) {
        changes.push_back(changed);
        kept = &frame;
    });
    fnd::RunLoop& loop = fnd::RunLoop::main();
    loop.runOnce(0);
    ASSERT_EQ(changes.size(), 1u);
    const gfx::Rect whole = host.driver().window()->bounds();
    EXPECT_EQ(changes[0], whole) << "the first frame is drawn whole";

    ASSERT_TRUE(host.driver().tap("点我"));
    loop.runOnce(0);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_LT(changes[1].width() * changes[1].height(), whole.width() * whole.height() / 4)
        << "a tap's count redrew most of the window";
    EXPECT_EQ(kept, pump.frame()) << "the pump drew into another canvas";
    EXPECT_TRUE(pump.frame()->encodePNG() == host.driver().screenshotPNG());
}

// A task that waits on the loop, as a synchronous log-in does, still has what
// it changed drawn while it waits.
TEST(HostFramePump, DrawsWhileATaskWaitsOnTheLoop)
{
    TestHost host;
    host.show(SampleScreen::createInNavigation());
    fnd::RunLoop& loop = fnd::RunLoop::main();
    bool waiting = false;
    std::vector<std::string> framesWhileWaiting;
    host::FramePump pump([&](const gfx::Canvas& frame, const gfx::Rect&) {
        if (waiting)
            framesWhileWaiting.push_back(frame.encodePNG());
    });
    loop.async([&] {
        ASSERT_TRUE(host.driver().tap("点我"));
        waiting = true;
        loop.runUntil([] { return false; }, 0.02);
        waiting = false;
    });

    host.driver().drain();

    ASSERT_EQ(framesWhileWaiting.size(), 1u);
    EXPECT_TRUE(framesWhileWaiting[0] == host.driver().screenshotPNG());
}

// The window host draws through its pump from the moment it is open, so the
// desktop window shows what changed while the application waits on the loop.
TEST(HostFramePump, WindowHostShowsFramesWhileATaskWaitsOnTheLoop)
{
    TestHost host;
    host.show(SampleScreen::createInNavigation());
    // No display here: SDL's dummy video driver still runs the window host's whole drawing path.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::unique_ptr<host::WindowHost> window = host::WindowHost::open(host.dataFolder());
    ASSERT_TRUE(window);
    fnd::RunLoop& loop = fnd::RunLoop::main();
    std::string shownAfterWaiting;
    loop.async([&] {
        ASSERT_TRUE(host.driver().tap("点我"));
        loop.runUntil([] { return false; }, 0.02);
        shownAfterWaiting = window->screenshotPNG();
    });

    host.driver().drain();

    EXPECT_FALSE(shownAfterWaiting.empty());
    EXPECT_TRUE(shownAfterWaiting == host.driver().screenshotPNG()) << "the tap's count was not shown during the wait";
}

namespace {

// A page (its text, then its picture) and a list, each filled by what
// arrives from the network.
class ArrivalScreen : public ui::ViewController, public ui::TableViewDataSource {
public:
    static std::shared_ptr<ArrivalScreen> create() { return std::shared_ptr<ArrivalScreen>(new ArrivalScreen); }

    std::shared_ptr<ui::WebView> page = ui::WebView::create({0, 0, 375, 300});
    std::shared_ptr<ui::TableView> list = ui::TableView::create({0, 300, 375, 367});
    std::vector<std::string> rows;

    ui::ImageView* picture() const
    {
        for (const auto& view : page->scrollView().subviews())
            if (auto* found = dynamic_cast<ui::ImageView*>(view.get()))
                return found;
        return nullptr;
    }

    long numberOfRowsInSection(ui::TableView&, long) override { return static_cast<long>(rows.size()); }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) override
    {
        auto cell = ui::TableViewCell::create();
        cell->textLabel().setText(rows[static_cast<size_t>(indexPath.row)]);
        return cell;
    }

protected:
    ArrivalScreen() = default;
    void viewDidLoad() override
    {
        view()->setBackgroundColor(gfx::Color::white());
        view()->addSubview(page);
        view()->addSubview(list);
        list->setDataSource(fnd::weakRef(this));
    }
};

constexpr const char* kPage = "http://api.test/plan.htm";
constexpr const char* kPicture = "http://api.test/map.svg";
constexpr const char* kListAction = "http://api.test/list";

} // namespace

// What the network brings while nobody touches the window (a page, a picture
// decoded on its own thread, a reply) is handed over from another thread,
// wakes the sleeping loop and is drawn in the next frame; what changed may
// only need laying out, as a page's new blocks and a picture's room do.
TEST(HostFramePump, DrawsWhatArrivesWithoutInput)
{
    struct Case {
        const char* name;
        // On the main thread, before the first frame: starts what will arrive.
        std::function<void(TestHost&, ArrivalScreen&)> start;
        // Posted from another thread: the arrival.
        std::function<void(TestHost&, ArrivalScreen&)> arrive;
        std::function<bool(ArrivalScreen&)> arrived;
    };
    const Case cases[] = {
        {"a page loaded",
         [](TestHost& host, ArrivalScreen& screen) {
             host.fetcher().onBody(kPage, "<h1>商业计划书</h1><p>云栖智算</p>");
             host.fetcher().setHoldsReplies(true);
             screen.page->loadRequest(kPage);
         },
         [](TestHost& host, ArrivalScreen&) { host.fetcher().releaseAllHeld(); },
         [](ArrivalScreen& screen) { return !screen.page->pageText().empty(); }},
        {"a page with a picture decoded on its own thread",
         [](TestHost& host, ArrivalScreen&) {
             host.fetcher().onBody(kPage, std::string("<p>地图</p><img src=\"") + kPicture + "\">");
             host.fetcher().onBody(kPicture, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"100\">"
                                             "<rect width=\"100%\" height=\"100%\" fill=\"#4a90d9\"/></svg>");
             fnd::DispatchQueue::setRunsInline(false);
         },
         [](TestHost&, ArrivalScreen& screen) { screen.page->loadRequest(kPage); },
         [](ArrivalScreen& screen) { return screen.picture() && screen.picture()->image(); }},
        {"a reply arrived",
         [](TestHost& host, ArrivalScreen& screen) {
             host.transport().setHoldsReplies(true);
             host.transport().on("/list", ScriptedTransport::reply("{}"));
             net::Transport::current().postForm(kListAction, {}, [weak = fnd::weakRef(&screen)](const net::HttpResult&) {
                 if (auto screen = weak.lock()) {
                     screen->rows = {"第一行", "第二行"};
                     screen->list->reloadData();
                 }
             });
         },
         [](TestHost& host, ArrivalScreen&) { host.transport().releaseAllHeld(); },
         [](ArrivalScreen& screen) { return !screen.rows.empty(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestHost host;
        auto screen = ArrivalScreen::create();
        host.show(screen);
        fnd::RunLoop& loop = fnd::RunLoop::main();
        bool drawnAfterArrival = false;
        host::FramePump pump([&](const gfx::Canvas&, const gfx::Rect&) {
            drawnAfterArrival = c.arrived(*screen);
            // A frame is drawn as a turn begins; the turn then ends without sleeping, so runUntil sees it.
            loop.async([] {});
        });
        c.start(host, *screen);
        loop.runOnce(0);
        ASSERT_FALSE(c.arrived(*screen));

        std::thread network([&] { loop.postFromAnyThread([&] { c.arrive(host, *screen); }); });
        const bool drawn = loop.runUntil([&] { return drawnAfterArrival; }, 5);
        network.join();

        EXPECT_TRUE(drawn) << "what arrived was not drawn";
        EXPECT_TRUE(pump.frame()->encodePNG() == host.driver().screenshotPNG());
    }
}
