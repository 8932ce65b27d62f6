/*
 * Tests of ui::renderWindow drawing a window's view tree into a canvas, checked by reading single
 * pixels. They cover the colour of an opaque navigation bar and where a label lands, hidden,
 * transparent, half-transparent and corner-clipped views, the keyboard that appears while a text
 * field is first responder, and skipping views that an opaque cover hides completely. CountingView
 * shows whether a view's draw ran at all. inkIn counts the sampled points that differ from a given
 * background.
 */
#include <functional>
#include <memory>
#include <gtest/gtest.h>
#include "Foundation/Clock.h"
#include "Graphics/Canvas.h"
#include "UI/Label.h"
#include "UI/NavigationBar.h"
#include "UI/NavigationController.h"
#include "UI/ScrollView.h"
#include "UI/TextField.h"
#include "UI/View.h"
#include "UI/Window.h"
#include "UI/WindowRenderer.h"
#include "support/VirtualClockTest.h"

namespace {

// Counts how often it is drawn.
class CountingView : public ui::View {
public:
    static std::shared_ptr<CountingView> create(const gfx::Rect& frame)
    {
        return std::shared_ptr<CountingView>(new CountingView(frame));
    }
    int draws = 0;

protected:
    explicit CountingView(const gfx::Rect& frame) : View(frame) {}
    // Only counts calls and paints nothing itself, so any colour seen for a CountingView comes
    // from its background colour.
    void draw(gfx::Canvas&, const gfx::Rect&) override { ++draws; }
};

class UIRenderTest : public VirtualClockTest {
protected:
    void TearDown() override
    {
        // Ends any editing a test left open, such as the keyboard test's first responder, before
        // the base fixture tears down.
        window->endEditing(true);
        VirtualClockTest::TearDown();
    }

    // How many pixels (sampled at every point) inside `rect` are not `background`.
    static int inkIn(const gfx::Canvas& canvas, const gfx::Rect& rect, gfx::Color background)
    {
        int ink = 0;
        // Samples one point per whole point, at its centre. A 200 by 30 label frame gives 6000
        // samples, so "more than 20" below means visible text, not a stray pixel.
        for (double y = rect.minY() + 0.5; y < rect.maxY(); y += 1)
            for (double x = rect.minX() + 0.5; x < rect.maxX(); x += 1)
                ink += canvas.pixelAt({x, y}) != background;
        return ink;
    }

    std::shared_ptr<ui::Window> window = ui::Window::create({0, 0, 375, 667});
    gfx::Canvas canvas{{375, 667}, 2};
};

} // namespace

TEST_F(UIRenderTest, FrameShowsTheBarColourAndALabelsTextInsideItsFrame)
{
    auto screen = ui::ViewController::create();
    // Without extended edges the screen's view starts below the bar. Its label at y 100 lands at
    // 20 + 44 + 100 = 164 in the window.
    screen->setEdgesForExtendedLayout(ui::RectEdgeNone);
    auto navigation = ui::NavigationController::create(screen);
    navigation->navigationBar().setBarTintColor(gfx::Color::brown());
    // An opaque bar is what lets the pixels below compare exactly equal to brown rather than to a
    // blended colour.
    navigation->navigationBar().setTranslucent(false);
    navigation->navigationBar().setTitleTextColor(gfx::Color::white());
    screen->setTitle("登录");
    auto label = ui::Label::create({40, 100, 200, 30});
    label->setText("没有账号?");
    label->setTextColor(gfx::Color::rgb(102, 102, 102));
    screen->view()->addSubview(label);
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();

    ui::renderWindow(*window, canvas);

    // The bar covers the status area and the 44 points below it, in the exact colour.
    EXPECT_EQ(canvas.pixelAt({10, 5}), gfx::Color::brown());
    EXPECT_EQ(canvas.pixelAt({10, 40}), gfx::Color::brown());
    EXPECT_EQ(canvas.pixelAt({370, 62}), gfx::Color::brown());
    // y 66 is just past the bar's bottom edge at 64, so the screen's white shows there.
    EXPECT_EQ(canvas.pixelAt({10, 66}), gfx::Color::white());
    // The label sits in the screen's coordinates, below the bar.
    gfx::Rect labelFrame = label->convertToWindow(label->bounds());
    EXPECT_EQ(labelFrame.y(), 164);
    EXPECT_GT(inkIn(canvas, labelFrame, gfx::Color::white()), 20);
    gfx::Rect around{labelFrame.x() - 10, labelFrame.y() - 10, labelFrame.width() + 20, labelFrame.height() + 20};
    // Widening the frame by 10 points on each side finds no extra ink, so the text is drawn only
    // inside the label's frame.
    EXPECT_EQ(inkIn(canvas, around, gfx::Color::white()), inkIn(canvas, labelFrame, gfx::Color::white()));
}

TEST_F(UIRenderTest, HiddenAndTransparentViewsDrawNothingAndCornersClip)
{
    auto screen = ui::ViewController::create();
    window->setRootViewController(screen);
    window->makeKeyAndVisible();
    auto hidden = ui::View::create({0, 200, 100, 100});
    hidden->setBackgroundColor(gfx::Color::black());
    hidden->setHidden(true);
    auto faded = ui::View::create({100, 200, 100, 100});
    faded->setBackgroundColor(gfx::Color::black());
    faded->setAlpha(0);
    auto half = ui::View::create({200, 200, 100, 100});
    half->setBackgroundColor(gfx::Color::black());
    half->setAlpha(0.5);
    auto round = ui::View::create({100, 400, 100, 100});
    round->setCornerRadius(50);
    round->setClipsToBounds(true);
    auto filling = ui::View::create({0, 0, 100, 100});
    filling->setBackgroundColor(gfx::Color::brown());
    round->addSubview(filling);
    for (const auto& view : {hidden, faded, half, round})
        screen->view()->addSubview(view);

    ui::renderWindow(*window, canvas);

    // The hidden view covers x 0 to 100, so its centre stays the screen's white.
    EXPECT_EQ(canvas.pixelAt({50, 250}), gfx::Color::white());
    EXPECT_EQ(canvas.pixelAt({150, 250}), gfx::Color::white());
    // Black at alpha 0.5 over white gives about 255 × 0.5 ≈ 128 in each channel, hence the
    // tolerance of 2 on the red channel.
    gfx::Color grey = canvas.pixelAt({250, 250});
    EXPECT_NEAR(grey.r, 128, 2);
    EXPECT_EQ(canvas.pixelAt({150, 450}), gfx::Color::brown());
    // Relative to the circle's centre at (150, 450), this point lies at (48, 48), about 68 points
    // away, outside the radius of 50. The brown child is therefore clipped there.
    EXPECT_EQ(canvas.pixelAt({102, 402}), gfx::Color::white()); // cut off by the rounded corner
}

TEST_F(UIRenderTest, KeyboardDrawsOverTheBottomOfTheWindow)
{
    auto screen = ui::ViewController::create();
    window->setRootViewController(screen);
    window->makeKeyAndVisible();
    auto field = ui::TextField::create({20, 100, 300, 40});
    screen->view()->addSubview(field);
    field->becomeFirstResponder();

    ui::renderWindow(*window, canvas);
    // With the field editing, the window's bottom row shows the keyboard. The point 217 above the
    // bottom is still the screen's white, so the keyboard stays below it.
    EXPECT_NE(canvas.pixelAt({1, 667 - 1}), gfx::Color::white());
    EXPECT_EQ(canvas.pixelAt({1, 667 - 217}), gfx::Color::white());

    field->resignFirstResponder();
    ui::renderWindow(*window, canvas);
    // After resigning, the same bottom pixel is white again, so the keyboard is no longer drawn.
    EXPECT_EQ(canvas.pixelAt({1, 667 - 1}), gfx::Color::white());
}

// What lies entirely under an opaque view is not drawn (the sign-in screen
// under the first-launch guide); anything that lets a point of it show is.
TEST_F(UIRenderTest, ViewsUnderAnOpaqueCoverAreNotDrawn)
{
    const gfx::Rect screen {0, 0, 375, 667};
    auto opaque = [](const gfx::Rect& frame) {
        auto view = ui::View::create(frame);
        view->setBackgroundColor(gfx::Color::brown());
        return view;
    };
    // The guide's shape: a clear view holding a scroll view whose page fills it.
    auto paged = [&](double offset) {
        auto guide = ui::View::create(screen);
        auto pages = ui::ScrollView::create(screen);
        // Two pages side by side: the first at x 0 and the second shifted one window width to x
        // 375.
        pages->setContentSize({375 * 2, 667});
        pages->addSubview(opaque(screen));
        pages->addSubview(opaque(screen.offsetBy(375, 0)));
        // At offset 180 the first page shows over x 0 to 195 and the second over 195 to 375. No
        // single page covers the window, so that case expects the view under it to be drawn even
        // though the two pages together fill it.
        pages->setContentOffset({offset, 0});
        guide->addSubview(pages);
        return guide;
    };
    struct Case {
        const char* name;
        std::function<std::shared_ptr<ui::View>()> cover;
        // Whether the view under the cover must be drawn exactly once (true) or not at all
        // (false).
        bool underDrawn;
    };
    const Case cases[] = {
        {"an opaque view over the whole window", [&] { return opaque(screen); }, false},
        {"a clear view whose page fills the window", [&] { return paged(0); }, false},
        {"half-way between two pages", [&] { return paged(180); }, true},
        {"half transparent", [&] { auto view = opaque(screen); view->setAlpha(0.5); return view; }, true},
        {"hidden", [&] { auto view = opaque(screen); view->setHidden(true); return view; }, true},
        {"one point short", [&] { return opaque({0, 0, 375, 666}); }, true},
        {"rounded corners", [&] { auto view = opaque(screen); view->setCornerRadius(8); return view; }, true},
    };
    // Each case adds the view under, then the cover on top, renders, and removes both, so the next
    // case starts from the same empty window.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto under = CountingView::create(screen);
        // Giving the view under the same brown means a skipped draw cannot show as a difference in
        // colour. The draw count is the only check of skipping.
        under->setBackgroundColor(gfx::Color::brown());
        auto cover = c.cover();
        window->addSubview(under);
        window->addSubview(cover);
        ui::renderWindow(*window, canvas);
        EXPECT_EQ(under->draws, c.underDrawn ? 1 : 0);
        if (!c.underDrawn) {
            // When the view under is skipped, every sampled point must still be brown. The cover
            // alone must fill the window with no gap.
            EXPECT_EQ(inkIn(canvas, screen, gfx::Color::brown()), 0);
        }
        under->removeFromSuperview();
        cover->removeFromSuperview();
    }
}

// A view's own content under a subview that covers it stays drawn unless the
// view clips: content may reach outside its bounds, where nothing covers it.
TEST_F(UIRenderTest, ContentUnderItsOwnCoveringSubviewIsDrawnUnlessClipped)
{
    // Runs once with clipping off and once with it on, removing the parent each time so the two
    // runs do not interfere.
    for (bool clips : {false, true}) {
        SCOPED_TRACE(clips ? "clipping" : "not clipping");
        auto parent = CountingView::create({10, 10, 100, 100});
        parent->setBackgroundColor(gfx::Color::brown());
        parent->setClipsToBounds(clips);
        // The child fills the parent's bounds exactly with the same opaque brown.
        auto child = ui::View::create({0, 0, 100, 100});
        child->setBackgroundColor(gfx::Color::brown());
        parent->addSubview(child);
        window->addSubview(parent);
        ui::renderWindow(*window, canvas);
        // Without clipping the parent's own drawing may reach outside its bounds, so it is still
        // drawn. With clipping the child hides all of it and the draw is skipped.
        EXPECT_EQ(parent->draws, clips ? 0 : 1);
        // Either way the region shows only brown, so skipping the parent leaves no gap.
        EXPECT_EQ(inkIn(canvas, {10, 10, 100, 100}, gfx::Color::brown()), 0);
        parent->removeFromSuperview();
    }
}
