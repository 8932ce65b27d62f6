#include <cstdlib>
#include <memory>
#include <string>
#include <vector>
#include <gtest/gtest.h>

#include "Foundation/RunLoop.h"
#include "Graphics/Canvas.h"
#include "Host/FramePump.h"
#include "Host/WindowHost.h"
#include "UI/Window.h"
#include "support/SampleScreen.h"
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
