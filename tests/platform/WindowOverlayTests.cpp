/*
 * Tests for views added with addOverlayView, each tied to one screen (a view controller). The
 * fixture shows a window whose root is a tab bar controller holding one navigation controller
 * rooted at `home`. Each test taps the bottom strip where the overlay button lies. It then reads
 * `taps` and the button's superview to check three things: whether the overlay still takes touches
 * after a push over its screen or a change of z-order, whether it is taken off when the root is
 * replaced, and whether it is taken off when its screen is let go.
 */
#include <memory>
#include <gtest/gtest.h>
#include "Foundation/Clock.h"
#include "UI/Button.h"
#include "UI/DriverAccess.h"
#include "UI/NavigationController.h"
#include "UI/TabBar.h"
#include "UI/TabBarController.h"
#include "UI/Window.h"
#include "support/VirtualClockTest.h"

namespace {

class UIWindowOverlayTest : public VirtualClockTest {
protected:
    void SetUp() override
    {
        VirtualClockTest::SetUp();
        home = ui::ViewController::create();
        tabs = ui::TabBarController::create();
        tabs->setViewControllers({ui::NavigationController::create(home)});
        window->setRootViewController(tabs);
        window->makeKeyAndVisible();
        // Lets whatever the shown window has put on the virtual clock run before a test starts.
        // Each push and pop in the tests is followed by the same step for the same reason.
        clock->advance(1);
    }

    // A button over the tab bar's place that counts its taps.
    std::shared_ptr<ui::Button> overlayButton()
    {
        // The frame spans the full width from y 627 to 667, the bottom 40 points of the 667-point
        // window. That is why every tap at (187, 650) lands on it.
        auto button = ui::Button::create(ui::ButtonType::Custom, {0, 627, 375, 40});
        button->setBackgroundColor(gfx::Color::orange());
        // The lambda captures `this`, so taps are counted on the fixture and the button must not
        // be tapped after the fixture is gone.
        button->addAction([this](ui::Button&) { ++taps; });
        return button;
    }

    std::shared_ptr<ui::Window> window = ui::Window::create({0, 0, 375, 667});
    std::shared_ptr<ui::ViewController> home;
    std::shared_ptr<ui::TabBarController> tabs;
    int taps = 0;
};

} // namespace

TEST_F(UIWindowOverlayTest, AnOverlayLiesAboveTheScreensAndTakesTheTapsThere)
{
    auto button = overlayButton();
    window->addOverlayView(button, *home);
    // The overlay is expected to be the window's last, frontmost subview.
    EXPECT_EQ(window->subviews().back(), button);
    ui::DriverAccess::tap(*window, {187, 650});
    EXPECT_EQ(taps, 1);

    // A screen pushed over its owner keeps it; sending it to the back hides it behind the screens.
    auto navigation = home->navigationController();
    navigation->push(ui::ViewController::create(), false);
    clock->advance(1);
    // Sent behind the screens, the button no longer gets the tap below, yet it stays on the window
    // because pushing over `home` does not remove it.
    window->sendSubviewToBack(*button);
    ui::DriverAccess::tap(*window, {187, 650});
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(button->superview(), window.get());
    navigation->pop(false);
    clock->advance(1);
    // After popping back to `home` and raising the button again, the same tap reaches it, so the
    // count goes from 1 to 2.
    window->bringSubviewToFront(*button);
    ui::DriverAccess::tap(*window, {187, 650});
    EXPECT_EQ(taps, 2);
}

TEST_F(UIWindowOverlayTest, ANewRootTakesOffTheOverlaysOfTheScreensItReplaced)
{
    auto homeButton = overlayButton();
    window->addOverlayView(homeButton, *home);
    auto signIn = ui::NavigationController::create(ui::ViewController::create());
    auto signInButton = overlayButton();

    // `home` belonged to the replaced tab controller, so its overlay is expected to be detached by
    // this call alone.
    window->setRootViewController(signIn);
    EXPECT_EQ(homeButton->superview(), nullptr);
    window->addOverlayView(signInButton, *signIn->topViewController());
    ui::DriverAccess::tap(*window, {187, 650});
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(signInButton->superview(), window.get());
}

TEST_F(UIWindowOverlayTest, AnOverlayWhoseScreenWasLetGoIsGoneBeforeTheNextTouch)
{
    auto button = overlayButton();
    {
        // Only this block and the navigation stack hold `passing`. After the pop and the block's
        // end, nothing in the test keeps it alive, so its overlay must be gone by the tap below.
        auto passing = ui::ViewController::create();
        home->navigationController()->push(passing, false);
        clock->advance(1);
        window->addOverlayView(button, *passing);
        home->navigationController()->pop(false);
        clock->advance(1);
    }
    ui::DriverAccess::tap(*window, {187, 650});
    EXPECT_EQ(taps, 0);
    EXPECT_EQ(button->superview(), nullptr);
}
