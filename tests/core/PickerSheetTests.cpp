/*
 * Tests the picker overlays over a plain screen set as the test window's root: ClityListDatePick
 * with one wheel and customPickerView with two. showPicker lays a one-wheel overlay over the
 * screen's whole view and records every item its block hands back in chosenItems. tapButton taps
 * through the window so an overlay on top can catch the touch. The tests cover what confirm and
 * cancel hand back, sheet layout against the covered frame, touch blocking, and release once the
 * overlay closes.
 */
#include <memory>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "ControlsTestWindow.h"
#include "Core/ClityListDatePick.h"
#include "Core/customPickerView.h"
#include "UI/Button.h"
#include "UI/DriverAccess.h"
#include "UI/Label.h"
#include "UI/PickerView.h"
#include "UI/ViewController.h"

namespace {

class Pickers : public ControlsTestWindow {
protected:
    void SetUp() override
    {
        ControlsTestWindow::SetUp();
        // Without rooting the screen in the window, taps sent to the window could not reach
        // overlays added to the screen's view.
        window->setRootViewController(screen);
    }

    // The overlay over the screen's whole view, as the personal-information screen lays it.
    std::shared_ptr<ClityListDatePick> showPicker(std::vector<std::string> items)
    {
        auto overlay = ClityListDatePick::create(screen->view()->bounds());
        overlay->setDataArr(std::move(items));
        overlay->setBlock([this](const std::string& chosen) { chosenItems.push_back(chosen); });
        screen->view()->addSubview(overlay);
        return overlay;
    }

    // The button's bounds are converted to window coordinates and tapped at their centre, so the
    // touch goes through hit testing like a user's and lands on whatever view is topmost there.
    void tapButton(ui::Button& button) { ui::DriverAccess::tap(*window, button.convertToWindow(button.bounds()).center()); }

    std::shared_ptr<ui::ViewController> screen = ui::ViewController::create();
    std::vector<std::string> chosenItems;
};

// Four items, so row 2 is "深圳" and row 3 is "杭州".
const std::vector<std::string> kCities = {"北京", "上海", "深圳", "杭州"};

} // namespace

TEST_F(Pickers, ConfirmHandsTheItemUnderTheWheelAndCancelHandsNothing)
{
    struct Case {
        const char* name;
        std::vector<std::string> items;
        long turnTo; // -1: the wheel is not turned
        bool confirm;
        std::vector<std::string> expected;
    };
    // Traced: with no turn the wheel stays on row 0 and confirm hands "北京"; turning to row 2 and
    // confirming hands "深圳"; turning to row 3 and cancelling hands nothing.
    const Case cases[] = {
        {"confirm at once gives the first item", kCities, -1, true, {"北京"}},
        {"turn to the third and confirm", kCities, 2, true, {"深圳"}},
        {"turn and cancel calls nothing", kCities, 3, false, {}},
        {"one item", {"广州"}, -1, true, {"广州"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // chosenItems is shared by all cases, so each case starts from empty.
        chosenItems.clear();
        auto overlay = showPicker(c.items);
        EXPECT_EQ(overlay->pickView()->numberOfRowsInComponent(0), static_cast<long>(c.items.size()));
        EXPECT_EQ(overlay->pickView()->selectedRowInComponent(0), 0);
        if (c.turnTo >= 0)
            ui::DriverAccess::selectRowByUser(*overlay->pickView(), c.turnTo, 0);

        tapButton(c.confirm ? *overlay->determine() : *overlay->cancel());

        EXPECT_EQ(chosenItems, c.expected);
        // Either button takes the overlay off the screen's view.
        EXPECT_EQ(overlay->superview(), nullptr);
    }
}

// With no items, "确定" hands the block no item that does not exist.
TEST_F(Pickers, EmptyListMakesConfirmActAsCancel)
{
    auto overlay = showPicker({});
    EXPECT_EQ(overlay->pickView()->numberOfRowsInComponent(0), 0);

    // With zero rows there is no row to read, so the block must not run at all, yet the overlay
    // still closes as cancel would.
    tapButton(*overlay->determine());

    EXPECT_TRUE(chosenItems.empty());
    EXPECT_EQ(overlay->superview(), nullptr);
}

// The sheet is placed by the view it covers: placed by the screen's size over
// a view that starts below the navigation bar, it would sit 64 points low, its wheel cut off.
TEST_F(Pickers, BarAndWheelSitOnTheBottomOfTheViewTheyCover)
{
    struct Case { const char* name; gfx::Rect frame; };
    // Traced for "a view below the bar": height 603 puts the 40-point bar at y 343 and the
    // 220-point wheel at y 383, ending together at 603; width 375 puts "确定" at x 305 and the title
    // at x 137.5.
    const Case cases[] = {
        {"the whole screen", {0, 0, 375, 667}},
        {"a view below the bar", {0, 0, 375, 603}},
        {"a narrow view", {0, 0, 320, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto overlay = ClityListDatePick::create(c.frame);
        EXPECT_EQ(overlay->frame(), c.frame);
        EXPECT_EQ(overlay->backgroundColor(), gfx::Color::white(0.5));
        const double width = c.frame.width();
        const double bottom = c.frame.height();
        EXPECT_EQ(overlay->bgView()->frame(), (gfx::Rect{0, bottom - 260, width, 40}));
        EXPECT_EQ(overlay->pickView()->frame(), (gfx::Rect{0, bottom - 220, width, 220}));
        EXPECT_EQ(overlay->cancel()->frame(), (gfx::Rect{20, 0, 50, 40}));
        EXPECT_EQ(overlay->determine()->frame(), (gfx::Rect{width - 70, 0, 50, 40}));
        EXPECT_EQ(overlay->cancel()->titleLabel().font(), gfx::Font::system(14));
        EXPECT_EQ(overlay->determine()->titleLabel().font(), gfx::Font::system(15));
        // The title is found by its text inside the bar; it is 100 points wide, centred on the
        // bar's midpoint.
        ui::View* title = overlay->bgView()->viewWithVisibleText("选择城市");
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->frame(), (gfx::Rect{width / 2 - 50, 0, 100, 40}));
    }
}

TEST_F(Pickers, SheetFollowsTheOverlaysNewSize)
{
    auto overlay = showPicker(kCities);
    // Traced: after the new frame and a forced layout, height 500 puts the wheel at y 280 and the
    // bar at y 240, and width 320 puts "确定" at x 250, so layout follows the frame and is not fixed
    // at creation.
    overlay->setFrame({0, 0, 320, 500});
    overlay->layoutIfNeeded();
    EXPECT_EQ(overlay->pickView()->frame(), (gfx::Rect{0, 280, 320, 220}));
    EXPECT_EQ(overlay->bgView()->frame(), (gfx::Rect{0, 240, 320, 40}));
    EXPECT_EQ(overlay->determine()->frame(), (gfx::Rect{250, 0, 50, 40}));
}

TEST_F(Pickers, OverlayTakesEveryTouchOnTheViewBeneath)
{
    int taps = 0;
    auto beneath = ui::Button::create(ui::ButtonType::Custom, {100, 200, 100, 44});
    beneath->setTitle("下一步");
    beneath->addAction([&taps](ui::Button&) { ++taps; });
    screen->view()->addSubview(beneath);

    auto overlay = showPicker(kCities);
    // The overlay covers the button's centre, so this tap lands on the overlay and the count stays
    // 0.
    tapButton(*beneath);
    EXPECT_EQ(taps, 0);

    // Once cancel removes the overlay, the same tap reaches the button.
    tapButton(*overlay->cancel());
    tapButton(*beneath);
    EXPECT_EQ(taps, 1);
}

// The overlay and its block live only as long as the screen's view holds it.
TEST_F(Pickers, ConfirmedOverlayIsReleasedWithItsBlock)
{
    // After the reset below only the block holds captured, so its expiry shows the block itself
    // was freed.
    auto captured = std::make_shared<int>(0);
    std::weak_ptr<int> watchCapture = captured;
    auto overlay = showPicker(kCities);
    overlay->setBlock([captured](const std::string&) { ++*captured; });
    captured.reset();
    std::weak_ptr<ClityListDatePick> watchOverlay = overlay;
    // The button is kept on its own so it can still be tapped after the test drops its overlay
    // pointer; from then the test reaches the overlay only through the view it was added to.
    std::shared_ptr<ui::Button> confirm = overlay->determine();
    overlay.reset();

    tapButton(*confirm);

    EXPECT_TRUE(watchOverlay.expired());
    EXPECT_TRUE(watchCapture.expired());
}

TEST_F(Pickers, TwoWheelPickerListsEveryItemTwiceAndChoosesNothing)
{
    // The two-wheel overlay is built the same way, over the whole view, and given kCities.
    auto overlay = customPickerView::create(screen->view()->bounds());
    overlay->setArray(kCities);
    std::vector<std::string> handed;
    overlay->setBlock([&handed](const std::string& chosen) { handed.push_back(chosen); });
    screen->view()->addSubview(overlay);

    EXPECT_EQ(overlay->pickView()->numberOfComponents(), 2);
    for (long component : {0L, 1L}) {
        EXPECT_EQ(overlay->pickView()->numberOfRowsInComponent(component), 4);
        EXPECT_EQ(overlay->pickView()->titleForRow(2, component), "深圳");
    }
    EXPECT_EQ(overlay->bgView()->frame(), (gfx::Rect{0, 407, 375, 40}));
    // Unlike the one-wheel sheet, "确定" sits at width minus 50, x 325 on a 375-point bar.
    EXPECT_EQ(overlay->determine()->frame(), (gfx::Rect{325, 0, 50, 40}));

    ui::DriverAccess::selectRowByUser(*overlay->pickView(), 2, 1);
    tapButton(*overlay->determine());

    // Turning the second wheel to row 2 and confirming hands the block one empty string, not that
    // row's title.
    EXPECT_EQ(handed, std::vector<std::string>{""});
    EXPECT_EQ(overlay->superview(), nullptr);
}
