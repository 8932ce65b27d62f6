#include <cstdlib>
#include <memory>
#include <string>
#include <gtest/gtest.h>

#include "Foundation/RunLoop.h"
#include "Graphics/Canvas.h"
#include "Graphics/Image.h"
#include "Host/PointerInput.h"
#include "Host/WindowHost.h"
#include "UI/RefreshHeader.h"
#include "UI/Screen.h"
#include "UI/ScrollView.h"
#include "UI/Window.h"
#include "UI/WindowRenderer.h"
#include "support/SampleScreen.h"
#include "support/TestHost.h"

namespace {

// The colour of a pixel of an opaque picture at a point (in points, scale 2).
gfx::Color pixelAt(const gfx::Image& picture, gfx::Point point)
{
    const int x = static_cast<int>(point.x * picture.scale());
    const int y = static_cast<int>(point.y * picture.scale());
    const uint32_t argb = picture.pixels()[static_cast<size_t>(y) * picture.pixelWidth() + x];
    return {static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 8), static_cast<uint8_t>(argb),
            static_cast<uint8_t>(argb >> 24)};
}

// How many points inside `rect` (sampled at their middles) are not `background`.
int inkIn(const gfx::Image& picture, const gfx::Rect& rect, gfx::Color background)
{
    int ink = 0;
    for (double y = rect.minY() + 0.5; y < rect.maxY(); y += 1)
        for (double x = rect.minX() + 0.5; x < rect.maxX(); x += 1)
            ink += pixelAt(picture, {x, y}) != background;
    return ink;
}

} // namespace

TEST(HostScreenshot, HeadlessAndWindowHostShowTheSamePicture)
{
    TestHost host;
    host.show(SampleScreen::createInNavigation());
    ASSERT_TRUE(host.driver().tap("点我"));
    // No display here: SDL's dummy video driver still runs the window host's whole drawing path.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::unique_ptr<host::WindowHost> window = host::WindowHost::open(host.dataFolder());
    ASSERT_TRUE(window);

    window->showFrame();

    const std::string headless = host.driver().screenshotPNG();
    ASSERT_FALSE(headless.empty());
    EXPECT_TRUE(window->screenshotPNG() == headless) << "the window host drew another picture";
}

TEST(HostScreenshot, FrameShowsTheBarColourAndTheLabelsTextInsideItsFrame)
{
    TestHost host;
    host.show(SampleScreen::createInNavigation());

    gfx::ImagePtr picture = gfx::Image::decode(host.driver().screenshotPNG(), 2);

    ASSERT_TRUE(picture);
    EXPECT_EQ(pixelAt(*picture, {10, 5}), SampleScreen::kBarColor);
    EXPECT_EQ(pixelAt(*picture, {360, 60}), SampleScreen::kBarColor);
    const gfx::Rect label = host.driver().frameInWindow(*host.driver().viewNamed("greeting"));
    const gfx::Rect around = {label.x() - 8, label.y() - 8, label.width() + 16, label.height() + 16};
    const int ink = inkIn(*picture, label, gfx::Color::white());
    EXPECT_GT(ink, 20);
    EXPECT_EQ(inkIn(*picture, around, gfx::Color::white()), ink) << "text drawn outside the label's frame";
}

// The driver's pictures go into one canvas kept from frame to frame (4 MB at
// the phone's size, which made afresh would be mapped and faulted in for
// every picture), and each is still the whole window drawn anew: a screen
// that leaves part of the window to the phone's black shows nothing of the
// frame before there; a window of another size gets a canvas of its size.
TEST(HostScreenshot, FramesKeepOneCanvasAndEachIsTheWholeWindowDrawnAnew)
{
    TestHost host;
    host::Driver& driver = host.driver();
    host.show(SampleScreen::createInNavigation());
    ASSERT_TRUE(driver.drawFrame());
    const gfx::Canvas* kept = driver.frame();
    ASSERT_NE(kept, nullptr);

    ui::Window& window = *driver.window();
    window.setBackgroundColor(gfx::Color::clear());
    auto partial = ui::ViewController::create();
    partial->view()->setBackgroundColor(gfx::Color::clear());
    auto square = ui::View::create({40, 80, 100, 100});
    square->setBackgroundColor(gfx::Color::red());
    partial->view()->addSubview(square);
    host.show(partial);
    const std::string picture = driver.screenshotPNG();
    EXPECT_EQ(driver.frame(), kept) << "a frame made a canvas of its own";
    gfx::Canvas anew(window.bounds().size, ui::Screen::main().scale());
    ui::renderWindow(window, anew);
    EXPECT_TRUE(picture == anew.encodePNG()) << "the kept canvas shows what the frame before left";
    gfx::ImagePtr decoded = gfx::Image::decode(picture, 2);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(pixelAt(*decoded, {10, 5}), gfx::Color::black());
    EXPECT_EQ(pixelAt(*decoded, {90, 130}), gfx::Color::red());

    window.setFrame({0, 0, 320, 480});
    ASSERT_TRUE(driver.drawFrame());
    ASSERT_NE(driver.frame(), nullptr);
    EXPECT_EQ(driver.frame()->size(), (gfx::Size {320, 480}));
}

TEST(HostPointerInput, ClickTapsAndADragScrollsInTrackingModeAndRefreshes)
{
    TestHost host;
    auto screen = ui::ViewController::create();
    auto scrollView = ui::ScrollView::create({0, 0, 375, 600});
    scrollView->setContentSize({375, 2000});
    int refreshes = 0;
    scrollView->setRefreshHeader(ui::RefreshHeader::create([&refreshes] { ++refreshes; }));
    screen->view()->addSubview(scrollView);
    host.show(screen);
    host::PointerInput pointer;

    // Up by 100 points over 0.3 s, held still, then let go: the content stays put.
    pointer.press({200, 400}, 10.0);
    for (int step = 1; step <= 10; ++step) {
        pointer.move({200, 400 - 10.0 * step}, 10.0 + 0.03 * step);
        EXPECT_EQ(fnd::RunLoop::main().currentMode(), fnd::RunLoop::Mode::Tracking);
    }
    pointer.release({200, 300}, 11.0);
    EXPECT_EQ(fnd::RunLoop::main().currentMode(), fnd::RunLoop::Mode::Default);
    EXPECT_EQ(scrollView->contentOffset().y, 100);

    // Down past the top by more than the header's height.
    pointer.press({200, 100}, 20.0);
    pointer.move({200, 100 + 100 + ui::RefreshHeader::kHeight + 10}, 20.2);
    pointer.release({200, 100 + 100 + ui::RefreshHeader::kHeight + 10}, 21.0);
    EXPECT_EQ(refreshes, 1);

    // A click on the sample's button is a tap.
    host.show(SampleScreen::createInNavigation());
    const gfx::Point button = host.driver().frameInWindow(*host.driver().viewNamed("countButton")).center();
    pointer.press(button, 30.0);
    pointer.release(button, 30.1);
    EXPECT_EQ(host.driver().text(*host.driver().viewNamed("countLabel")), "1");
}
