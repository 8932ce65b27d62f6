/*
 * Tests for view hit testing, touch delivery to buttons and the responder chain, gesture
 * recognisers, coordinate conversion, subtree lookups and animations. Touches come through
 * DriverAccess::tap or the window's touchBegan, touchMoved and touchEnded calls. Tests that need a
 * long press timer or an animation use the UIViewTest fixture and move virtual time with
 * clock->advance. Each button test checks its outcome by counting calls in captured locals.
 */
#include <memory>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "Foundation/Clock.h"
#include "Foundation/RunLoop.h"
#include "UI/Button.h"
#include "UI/DriverAccess.h"
#include "UI/ImageView.h"
#include "UI/Label.h"
#include "UI/LongPressGestureRecognizer.h"
#include "UI/TapGestureRecognizer.h"
#include "UI/ViewController.h"
#include "UI/Window.h"
#include "support/VirtualClockTest.h"

using gfx::Point;
using gfx::Rect;

namespace {

// A window on virtual time; whatever a test leaves on the clock runs before the
// next test starts.
class UIViewTest : public VirtualClockTest {
protected:
    // A 375 by 667 window at the origin; the point coordinates in the tests are window coordinates
    // unless a view is built outside it.
    std::shared_ptr<ui::Window> window = ui::Window::create({0, 0, 375, 667});
};

// A screen that records the touches reaching it through the responder chain.
class TouchRecordingScreen : public ui::ViewController {
public:
    static std::shared_ptr<TouchRecordingScreen> create()
    {
        // Returned as a shared pointer so it can be handed to Window::setRootViewController.
        return std::shared_ptr<TouchRecordingScreen>(new TouchRecordingScreen());
    }
    // Counts only touches that end with no view in front of the screen's view taking them.
    void touchesEnded(const ui::Touch&) override { ++touchesEnded_; }
    int touchesEnded_ = 0;
};

} // namespace

TEST(UIHitTesting, SkipsHiddenTransparentAndNonInteractiveViews)
{
    // configure changes only the front view; topTakesTouch is the expected owner of the point (20,
    // 20).
    struct Case {
        const char* name;
        void (*configure)(ui::View& top);
        bool topTakesTouch;
    };
    // The alpha rows bound the cutoff: 0.005 is skipped and 0.01 still takes the touch. A clear
    // background alone does not make a view skip touches.
    const Case cases[] = {
        {"plain view takes it", [](ui::View&) {}, true},
        {"hidden", [](ui::View& top) { top.setHidden(true); }, false},
        {"alpha 0", [](ui::View& top) { top.setAlpha(0); }, false},
        {"alpha below 0.01", [](ui::View& top) { top.setAlpha(0.005); }, false},
        {"alpha 0.01 still takes it", [](ui::View& top) { top.setAlpha(0.01); }, true},
        {"interaction off", [](ui::View& top) { top.setUserInteractionEnabled(false); }, false},
        {"clear background still takes it", [](ui::View& top) { top.setBackgroundColor(gfx::Color::clear()); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh tree for each case keeps one case's setting from leaking into the next. The
        // point (20, 20) lies in both bottom (0 to 100) and top (10 to 60), and top is in front
        // because it was added last.
        auto root = ui::View::create({0, 0, 100, 100});
        auto bottom = ui::View::create({0, 0, 100, 100});
        auto top = ui::View::create({10, 10, 50, 50});
        root->addSubview(bottom);
        root->addSubview(top);
        c.configure(*top);
        EXPECT_EQ(root->hitTest({20, 20}), c.topTakesTouch ? top.get() : bottom.get());
    }
}

TEST(UIHitTesting, TopmostSubviewFirstAndNothingOutsideTheParent)
{
    auto root = ui::View::create({0, 0, 100, 100});
    auto parent = ui::View::create({0, 0, 50, 50});
    auto first = ui::View::create({0, 0, 50, 50});
    auto second = ui::View::create({0, 0, 50, 50});
    auto overhang = ui::View::create({40, 40, 40, 40}); // reaches out of `parent`
    root->addSubview(parent);
    parent->addSubview(first);
    parent->addSubview(second);
    parent->addSubview(overhang);
    // second was added after first, so it is in front at (10, 10) until the order is changed.
    EXPECT_EQ(root->hitTest({10, 10}), second.get());
    parent->bringSubviewToFront(*first);
    EXPECT_EQ(root->hitTest({10, 10}), first.get());
    parent->sendSubviewToBack(*first);
    EXPECT_EQ(root->hitTest({10, 10}), second.get());
    // The part of a subview outside its parent takes no touch.
    EXPECT_EQ(root->hitTest({45, 45}), overhang.get());
    // (60, 60) is outside parent's 0 to 50 square, so overhang is not reached there even though
    // its frame covers the point; the search ends at root.
    EXPECT_EQ(root->hitTest({60, 60}), root.get());
    // Moving a view that is not a subview is a harmless no-op.
    auto stranger = ui::View::create();
    parent->bringSubviewToFront(*stranger);
    parent->sendSubviewToBack(*stranger);
    // Three views: first, second and overhang. The stranger was never added.
    EXPECT_EQ(parent->subviews().size(), 3u);
}

TEST_F(UIViewTest, TapOnLabelLaidOverButtonReachesTheButton)
{
    auto button = ui::Button::create(ui::ButtonType::Custom, {100, 100, 120, 40});
    // The label covers the whole button, so any tap on the button lands on the label first.
    auto countdown = ui::Label::create(button->bounds());
    countdown->setText("60s后重新获取");
    button->addSubview(countdown);
    window->addSubview(button);
    std::vector<ui::Button*> senders;
    button->addAction([&senders](ui::Button& sender) { senders.push_back(&sender); });

    // The label's bounds (0, 0, 120, 40) convert to (100, 100, 120, 40) in the window, so the tap
    // lands at (160, 120).
    ui::DriverAccess::tap(*window, countdown->convertToWindow(countdown->bounds()).center());

    // The test expects exactly one action call, with the button itself as the sender.
    ASSERT_EQ(senders.size(), 1u);
    EXPECT_EQ(senders[0], button.get());
}

TEST_F(UIViewTest, DisabledButtonIgnoresTapsAndKeepsThemFromTheScreen)
{
    auto screen = TouchRecordingScreen::create();
    // The screen's view goes into the window as the root controller's view. The button sits at x
    // 20 to 120 and y 100 to 140, which contains (50, 120).
    window->setRootViewController(screen);
    window->makeKeyAndVisible();
    auto button = ui::Button::create(ui::ButtonType::System, {20, 100, 100, 40});
    screen->view()->addSubview(button);
    int taps = 0;
    button->addAction([&taps](ui::Button&) { ++taps; });

    button->setEnabled(false);
    ui::DriverAccess::tap(*window, {50, 120});
    EXPECT_EQ(taps, 0);
    // A disabled button still keeps the tap: it does not travel up to the controller.
    EXPECT_EQ(screen->touchesEnded_, 0);

    button->setEnabled(true);
    ui::DriverAccess::tap(*window, {50, 120});
    EXPECT_EQ(taps, 1);

    // A touch beside the button goes up the chain to the screen.
    ui::DriverAccess::tap(*window, {300, 400});
    // (300, 400) is outside the button, so the touch reaches the screen's view and then the
    // controller.
    EXPECT_EQ(screen->touchesEnded_, 1);
}

TEST_F(UIViewTest, SameTargetAndMethodWiredTwiceFiresOncePerTap)
{
    struct Cell {
        void collect(ui::Button&) { ++collects; }
        int collects = 0;
    };
    auto cell = std::make_shared<Cell>();
    auto button = ui::Button::create(ui::ButtonType::Custom, {0, 0, 50, 50});
    window->addSubview(button);
    // A reused cell wires its button again on every configuration.
    button->addTarget(std::weak_ptr<Cell>(cell), &Cell::collect);
    // The second call has the same target object and member pointer as the first, so it must not
    // add a second action.
    button->addTarget(std::weak_ptr<Cell>(cell), &Cell::collect);
    ui::DriverAccess::tap(*window, {25, 25});
    EXPECT_EQ(cell->collects, 1);

    // A target that has gone gets no call, and nothing breaks.
    std::weak_ptr<Cell> gone = cell;
    // The button holds the cell only weakly, so this reset frees it. The next tap must find the
    // target gone and skip it.
    cell.reset();
    ui::DriverAccess::tap(*window, {25, 25});
    EXPECT_TRUE(gone.expired());
}

TEST_F(UIViewTest, ButtonThatRemovesItselfInItsActionSurvivesTheCall)
{
    auto button = ui::Button::create(ui::ButtonType::Custom, {0, 0, 50, 50});
    button->setTitle("关闭");
    window->addSubview(button);
    std::weak_ptr<ui::Button> weakButton = button;
    std::string titleAfterRemoval;
    button->addAction([&titleAfterRemoval](ui::Button& sender) {
        sender.removeFromSuperview();
        titleAfterRemoval = sender.currentTitle();
    });
    // After this reset the window is the only owner. Removing the button from its superview inside
    // the action must not free it before the action returns.
    button.reset();

    ui::DriverAccess::tap(*window, {25, 25});

    EXPECT_EQ(titleAfterRemoval, "关闭");
    // Once the tap is over, nothing keeps the removed button alive.
    EXPECT_TRUE(weakButton.expired());
}

TEST_F(UIViewTest, TapRecognizerFiresOnceAndTakesTheTouchFromTheView)
{
    auto portrait = ui::ImageView::create({10, 10, 60, 60});
    // The image view has interaction turned on so that its recognisers receive touches.
    portrait->setUserInteractionEnabled(true);
    window->addSubview(portrait);
    int taps = 0;
    ui::View* tappedView = nullptr;
    struct Screen {
        void tapped(ui::TapGestureRecognizer&) { ++count; }
        int count = 0;
    };
    auto screen = std::make_shared<Screen>();
    portrait->addGestureRecognizer(ui::TapGestureRecognizer::create([&](ui::TapGestureRecognizer& recognizer) {
        ++taps;
        tappedView = recognizer.view();
    }));
    // Target-action recognisers attached again on reuse do not pile up.
    portrait->addGestureRecognizer(ui::TapGestureRecognizer::create(std::weak_ptr<Screen>(screen), &Screen::tapped));
    // This duplicates the recogniser above by target and method. The count of 2 covers the closure
    // recogniser and one target recogniser.
    portrait->addGestureRecognizer(ui::TapGestureRecognizer::create(std::weak_ptr<Screen>(screen), &Screen::tapped));
    EXPECT_EQ(portrait->gestureRecognizers().size(), 2u);

    ui::DriverAccess::tap(*window, {40, 40});
    // The deepest recogniser that recognises wins; the others fail.
    EXPECT_EQ(taps + screen->count, 1);
    // Of the two recognisers on the same view, the test expects the closure one, added first, to
    // be the one that fires.
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(tappedView, portrait.get());

    // A drag is not a tap.
    window->touchBegan({40, 40});
    // A 30 point move between touchBegan and touchEnded must not count as a tap.
    window->touchMoved({40, 70});
    window->touchEnded({40, 70});
    EXPECT_EQ(taps, 1);
}

TEST_F(UIViewTest, LongPressRecognisesAfterHalfASecondAndThenNoTapFires)
{
    auto row = ui::View::create({0, 100, 375, 60});
    window->addSubview(row);
    std::vector<ui::GestureState> states;
    int taps = 0;
    row->addGestureRecognizer(ui::LongPressGestureRecognizer::create(
        [&states](ui::LongPressGestureRecognizer& recognizer) { states.push_back(recognizer.state()); }));
    row->addGestureRecognizer(ui::TapGestureRecognizer::create([&taps](ui::TapGestureRecognizer&) { ++taps; }));

    window->touchBegan({100, 130});
    // At 0.4 s nothing has fired. After 0.2 s more, a total of 0.6 s, the long press reports
    // Began, so its threshold is between these two times.
    clock->advance(0.4);
    EXPECT_TRUE(states.empty());
    clock->advance(0.2);
    EXPECT_EQ(states, std::vector<ui::GestureState>{ui::GestureState::Began});
    // Lifting the finger reports Ended. The tap recogniser on the same row must stay silent.
    window->touchEnded({100, 130});
    EXPECT_EQ(states, (std::vector<ui::GestureState>{ui::GestureState::Began, ui::GestureState::Ended}));
    EXPECT_EQ(taps, 0);

    // A short touch is a tap only.
    ui::DriverAccess::tap(*window, {100, 130});
    // A whole second passes after the short tap, so a long press timer left running by the tap
    // would have fired by now.
    clock->advance(1);
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(states.size(), 2u);
}

TEST(UIViewGeometry, ConvertsThroughOffsetsAndTranslations)
{
    auto window = ui::Window::create({0, 0, 375, 667});
    auto panel = ui::View::create({20, 100, 300, 300});
    auto content = ui::View::create({10, 10, 200, 600});
    auto field = ui::View::create({5, 250, 100, 30});
    window->addSubview(panel);
    panel->addSubview(content);
    content->addSubview(field);
    // A bounds origin of y 200 shifts content's children up by 200 points.
    content->setBounds({0, 200, 200, 600}); // scrolled down by 200
    panel->setTransform(gfx::Transform::translation(0, -50));

    EXPECT_EQ(panel->frame(), Rect(20, 50, 300, 300));
    // Worked through: field's (5, 250) is (5, 50) after the 200 point scroll, (15, 60) after
    // content's offset, and (35, 110) after panel's (20, 100) origin moves up 50 to (20, 50).
    EXPECT_EQ(field->convertToWindow(Point{0, 0}), Point(35, 110));
    EXPECT_EQ(field->convertFromWindow({35, 110}), Point(0, 0));
    // (40, 115) maps to (5, 5) inside field's 100 by 30 bounds.
    EXPECT_EQ(window->hitTest({40, 115}), field.get());

    // Setting the frame under a transform keeps the transform on top of it.
    panel->setFrame({20, 50, 300, 300});
    EXPECT_EQ(panel->frame(), Rect(20, 50, 300, 300));
    panel->setTransform(gfx::Transform::identity());
    // Setting the frame to y 50 under a translation of -50 stored an untransformed y of 100, which
    // shows once the transform is identity.
    EXPECT_EQ(panel->frame(), Rect(20, 100, 300, 300));
}

TEST(UIViewTree, TagAndNameLookupsSearchTheSubtree)
{
    auto root = ui::View::create();
    auto box = ui::View::create();
    auto placeholder = ui::Label::create();
    placeholder->setTag(999);
    placeholder->setText("说点什么吧");
    placeholder->setName("placeHolderLabel");
    root->addSubview(box);
    box->addSubview(placeholder);
    // placeholder is a grandchild of root, so each lookup searches below direct children.
    EXPECT_EQ(root->viewWithTag(999), placeholder.get());
    EXPECT_EQ(root->viewWithTag(5), nullptr);
    EXPECT_EQ(root->viewNamed("placeHolderLabel"), placeholder.get());
    EXPECT_EQ(root->viewWithVisibleText("说点什么吧"), placeholder.get());

    // Adding a view elsewhere moves it; a view cannot become its own ancestor's child.
    root->addSubview(placeholder);
    // Adding the view to root removes it from box.
    EXPECT_EQ(placeholder->superview(), root.get());
    EXPECT_TRUE(box->subviews().empty());
    // box is root's child, so adding root under box would form a cycle. The call leaves root
    // without a superview.
    box->addSubview(root);
    EXPECT_EQ(root->superview(), nullptr);
}

TEST_F(UIViewTest, AnimationFadesAlphaAndCompletesAfterItsDuration)
{
    auto toast = ui::View::create({100, 567, 120, 30});
    window->addSubview(toast);
    std::vector<bool> finished;
    ui::View::animate(
        1.5, [&toast] { toast->setAlpha(0); },
        [&finished, &toast](bool done) {
            finished.push_back(done);
            toast->removeFromSuperview();
        });
    // Right after animate, alpha still reads 1, so the reported value follows the animation rather
    // than jumping to the target.
    EXPECT_EQ(toast->alpha(), 1);
    clock->advance(0.75);
    // Halfway, at 0.75 of 1.5 s, alpha is about 0.5, which is consistent with a linear fade.
    EXPECT_NEAR(toast->alpha(), 0.5, 0.05);
    clock->advance(0.65);
    EXPECT_TRUE(finished.empty());
    EXPECT_EQ(toast->superview(), window.get());
    // At 1.4 s the completion has not run. At 1.5 s it runs once with true, and its
    // removeFromSuperview takes effect.
    clock->advance(0.1);
    EXPECT_EQ(finished, std::vector<bool>{true});
    EXPECT_EQ(toast->alpha(), 0);
    EXPECT_EQ(toast->superview(), nullptr);
}

TEST_F(UIViewTest, AnimationShowsOtherChangesAtOnce)
{
    auto panel = ui::View::create({0, 200, 375, 200});
    window->addSubview(panel);
    ui::View::animate(0.1, [&panel] { panel->setTransform(gfx::Transform::translation(0, -40)); });
    // The translation is not animated: the frame moves at once from y 200 to 160.
    EXPECT_EQ(panel->frame().y(), 160);
}

TEST_F(UIViewTest, PageTapRecogniserLeavesButtonTapsToTheButton)
{
    auto page = ui::View::create({0, 0, 375, 667});
    window->addSubview(page);
    int pageTaps = 0;
    int buttonTaps = 0;
    page->addGestureRecognizer(ui::TapGestureRecognizer::create([&](ui::TapGestureRecognizer&) { ++pageTaps; }));
    auto button = ui::Button::create(ui::ButtonType::Custom, {20, 400, 335, 44});
    button->addAction([&](ui::Button&) { ++buttonTaps; });
    page->addSubview(button);

    // (100, 420) is inside the button at x 20 to 355 and y 400 to 444, so only the button counts
    // it. (100, 100) is on the page alone, so only the page recogniser counts it.
    ui::DriverAccess::tap(*window, {100, 420});
    ui::DriverAccess::tap(*window, {100, 100});
    EXPECT_EQ(buttonTaps, 1);
    EXPECT_EQ(pageTaps, 1);
}
