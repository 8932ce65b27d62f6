/*
 * Checks that views mark the window area their changes affect, and that drawing only that area
 * reproduces a full render. A Scene builds a fixed view tree and renders it once through
 * IncrementalFrames, so the window's changedRect then holds only what a test does afterwards.
 * Tests read changedRect directly, clear it with clearNeedsRender between steps, or compare an
 * incremental frame against a whole one through frames.check. A view that counts its draw calls
 * shows that renderChanges redraws only the views touching the changed area.
 */
#include <functional>
#include <memory>
#include <gtest/gtest.h>

#include "Foundation/Clock.h"
#include "Graphics/Canvas.h"
#include "Graphics/Image.h"
#include "UI/ImageView.h"
#include "UI/Label.h"
#include "UI/ScrollView.h"
#include "UI/Window.h"
#include "UI/WindowRenderer.h"
#include "support/IncrementalFrames.h"

namespace {

// A small window: a scroll view holding a label, a card whose badge hangs
// over its edge (the card does not clip), and a picture that fills its frame
// by aspect and spills over it. Drawn once, so that only later changes are marked.
struct Scene {
    // All members are built by their initializers before this body runs, so the tree is assembled
    // here. The final check draws the first frame, after which the tests expect nothing to be
    // marked.
    Scene()
    {
        window->setBackgroundColor(gfx::Color::white());
        window->makeKeyAndVisible();
        // The content is 1000 tall inside a 200-tall clipping scroll view, so scrolling hides part
        // of the label.
        scroll->setContentSize({375, 1000});
        scroll->setClipsToBounds(true);
        label->setText("岚鲸");
        scroll->addSubview(label);
        card->setBackgroundColor(gfx::Color::rgb(240, 240, 240));
        badge->setBackgroundColor(gfx::Color::rgb(233, 79, 63));
        card->addSubview(badge);
        // A 200 x 100 picture filling 100 x 100 by aspect scales by max(0.5, 1) = 1. It spans x 90
        // to 290 around the view's 140 to 240, spilling 50 points on each side.
        picture->setContentMode(gfx::ContentMode::ScaleAspectFill);
        picture->setImage(gfx::Image::solid({200, 100}, 0xff3399ff));
        window->addSubview(scroll);
        window->addSubview(card);
        window->addSubview(picture);
        frames.check(*window);
    }

    std::shared_ptr<ui::Window> window = ui::Window::create({0, 0, 375, 667});
    std::shared_ptr<ui::ScrollView> scroll = ui::ScrollView::create({0, 0, 375, 200});
    std::shared_ptr<ui::Label> label = ui::Label::create({20, 20, 200, 30});
    std::shared_ptr<ui::View> card = ui::View::create({20, 260, 200, 100});
    // Within the card, x 180 to 210 and y -10 to 20 cross the card's right and top edges. In the
    // window that is x 200 to 230 and y 250 to 280.
    std::shared_ptr<ui::View> badge = ui::View::create({180, -10, 30, 30});
    std::shared_ptr<ui::ImageView> picture = ui::ImageView::create({140, 450, 100, 100});
    IncrementalFrames frames;
};

// Counts how often it is drawn.
class CountingView : public ui::View {
public:
    explicit CountingView(const gfx::Rect& frame) : View(frame) {}
    int draws = 0;

protected:
    // It counts calls and paints nothing, so only the count shows whether a render visited the
    // view.
    void draw(gfx::Canvas&, const gfx::Rect&) override { ++draws; }
};

} // namespace

// Every change a view makes through its own setters marks where it was and
// where it is, and nothing more than its neighbourhood: the frame drawn from
// the marks shows what a whole frame shows.
TEST(ChangedRect, EveryKindOfChangeMarksWhatItChangesAndNoMore)
{
    struct Case {
        const char* name;
        std::function<void(Scene&)> change;
    };
    // Each change runs on a fresh Scene. A 300 x 100 picture at scale 1 spans x 40 to 340,
    // widening the spill. A 100 x 100 one fits 140 to 240 exactly, so the old 90 to 290 spill must
    // still be marked to be cleared. Switching to aspect fit shrinks the 200 x 100 picture to 100
    // x 50, which also uncovers spilled area.
    const Case cases[] = {
        {"a moved view", [](Scene& s) { s.card->setFrame({40, 300, 200, 100}); }},
        {"a moved view's overhanging subview", [](Scene& s) { s.card->setCenter({200, 330}); }},
        {"a translation", [](Scene& s) { s.card->setTransform(gfx::Transform::translation(0, 30)); }},
        {"a colour", [](Scene& s) { s.badge->setBackgroundColor(gfx::Color::rgb(0, 0, 0)); }},
        {"a fade", [](Scene& s) { s.card->setAlpha(0.4); }},
        {"hidden", [](Scene& s) { s.card->setHidden(true); }},
        {"clipping cuts the overhang", [](Scene& s) { s.card->setClipsToBounds(true); }},
        {"corners", [](Scene& s) { s.card->setCornerRadius(12); }},
        {"a border", [](Scene& s) { s.badge->setBorderWidth(2); }},
        {"a text", [](Scene& s) { s.label->setText("投资人与项目"); }},
        {"a scroll", [](Scene& s) { s.scroll->setContentOffset({0, 15}); }},
        {"a subview added", [](Scene& s) { s.card->addSubview(ui::View::create({-10, 90, 40, 40})); }},
        {"a subview removed", [](Scene& s) { s.badge->removeFromSuperview(); }},
        {"a subview sent back", [](Scene& s) { s.window->sendSubviewToBack(*s.card); }},
        {"a picture that spills", [](Scene& s) { s.picture->setImage(gfx::Image::solid({300, 100}, 0xff33aa55)); }},
        {"a picture that spills less",
         [](Scene& s) { s.picture->setImage(gfx::Image::solid({100, 100}, 0xff33aa55)); }},
        {"a content mode", [](Scene& s) { s.picture->setContentMode(gfx::ContentMode::ScaleAspectFit); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        c.change(scene);
        const gfx::Rect marked = scene.window->changedRect();
        EXPECT_FALSE(marked.isEmpty()) << "nothing marked";
        // 375 x 667 / 2 is 125062 in integer arithmetic. A mark at least that large counts as
        // marking most of the window.
        EXPECT_LT(marked.width() * marked.height(), 375 * 667 / 2) << "marked most of the window";
        // An empty string from check is the passing value.
        EXPECT_EQ(scene.frames.check(*scene.window), "");
    }
}

TEST(ChangedRect, APartOfAViewIsMarkedInWindowCoordinatesCutByClippingAncestors)
{
    Scene scene;
    // The label sits at 20, 20 inside the scroll view at the window origin, so its local 0, 0, 10,
    // 10 maps to 20, 20, 10, 10.
    scene.label->setNeedsDisplayInRect({0, 0, 10, 10});
    EXPECT_EQ(scene.window->changedRect(), (gfx::Rect{20, 20, 10, 10}));
    scene.window->clearNeedsRender();

    scene.scroll->setContentOffset({0, 40});
    // The scroll marks area of its own, so it is cleared first; the next expectation then concerns
    // the label's mark alone.
    scene.window->clearNeedsRender();
    // With offset 40, the label's top is at window y -20, so local y 0 to 30 maps to -20 to 10.
    // The scroll view clips at y 0, which leaves 20, 0, 10, 10.
    scene.label->setNeedsDisplayInRect({0, 0, 10, 30});
    EXPECT_EQ(scene.window->changedRect(), (gfx::Rect{20, 0, 10, 10})) << "the scrolled-away part is not shown";
}

TEST(ChangedRect, AViewOutsideAWindowMarksNothingAndIsMarkedWholeWhenAdded)
{
    Scene scene;
    // Built with no superview, so its colour and frame changes have no window to mark.
    auto loose = ui::View::create({10, 600, 50, 20});
    loose->setBackgroundColor(gfx::Color::rgb(0, 0, 0));
    loose->setFrame({20, 610, 50, 20});
    EXPECT_TRUE(scene.window->changedRect().isEmpty());
    scene.window->addSubview(loose);
    // Adding marks the view's current frame, the one set by setFrame, not the frame it was created
    // with.
    EXPECT_EQ(scene.window->changedRect(), (gfx::Rect{20, 610, 50, 20}));
    EXPECT_EQ(scene.frames.check(*scene.window), "");
}

TEST(ChangedRect, SettingWhatIsAlreadySetMarksNothing)
{
    Scene scene;
    // Each setter gets the value already held; alpha 1 and not hidden are what the scene starts
    // with. Equal values must not mark.
    scene.card->setFrame(scene.card->frame());
    scene.card->setAlpha(1);
    scene.card->setHidden(false);
    scene.card->setBackgroundColor(scene.card->backgroundColor());
    scene.scroll->setContentOffset(scene.scroll->contentOffset());
    EXPECT_TRUE(scene.window->changedRect().isEmpty());
}

// A frame draws the views that paint where something changed, and no other.
TEST(ChangedRect, AFrameDrawsOnlyTheViewsThatPaintWhereSomethingChanged)
{
    Scene scene;
    auto near = std::make_shared<CountingView>(gfx::Rect{20, 600, 40, 40});
    auto far = std::make_shared<CountingView>(gfx::Rect{300, 600, 40, 40});
    scene.window->addSubview(near);
    scene.window->addSubview(far);
    // The kept canvas holds the previous frame, which renderChanges repaints only in part.
    gfx::Canvas kept({375, 667}, 2);
    ui::renderWindow(*scene.window, kept);
    // The full render draws each added view once, giving the baseline counts.
    ASSERT_EQ(far->draws, 1);

    near->setNeedsDisplay();
    // renderChanges returns the area it repainted. far, at x 300 to 340, does not meet 20 to 60,
    // so it is skipped.
    EXPECT_EQ(ui::renderChanges(*scene.window, kept), (gfx::Rect{20, 600, 40, 40}));
    EXPECT_EQ(near->draws, 2);
    EXPECT_EQ(far->draws, 1) << "a view far from the change was drawn";
}
