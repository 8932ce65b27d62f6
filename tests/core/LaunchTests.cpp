/*
 * Drives whole launches through LaunchHost and checks which screen ends up at the window's root.
 * The stored "LOADIMAGE" flag decides between a guide laid over the sign-in screen and a straight
 * launch; once the flag is set, a stored user's role picks one of two tab bars. Each test builds a
 * fresh LaunchHost, and set-up calls such as leaveGuide and storeUser come before launch so that
 * the launch reads what they stored.
 */
#include <gtest/gtest.h>

#include "App/FAtabbarVC.h"
#include "App/IVtabbarVC.h"
#include "Core/AppDelegate.h"
#include "Core/LoadNavigation.h"
#include "Core/loginVC.h"
#include "Foundation/Clock.h"
#include "Foundation/UserDefaults.h"
#include "UI/NavigationController.h"
#include "UI/ScrollView.h"
#include "UI/Window.h"
#include "support/LaunchHost.h"

namespace {

ui::ViewController* rootScreen()
{
    // Gives nullptr when there is no current delegate or its window is unset, so the helpers can
    // be called at any point of a test.
    AppDelegate* delegate = AppDelegate::current();
    return delegate && delegate->window ? delegate->window->rootViewController() : nullptr;
}

// The sign-in screen at the root, inside its navigation controller; nullptr otherwise.
ui::NavigationController* signInNavigation()
{
    // Both casts must succeed: a root that is not a navigation controller, or whose top screen is
    // not loginVC, gives nullptr, which the tests assert against.
    auto* navigation = dynamic_cast<ui::NavigationController*>(rootScreen());
    if (!navigation || !dynamic_cast<loginVC*>(navigation->topViewController()))
        return nullptr;
    return navigation;
}

} // namespace

TEST(Launch, FirstLaunchLaysTheGuideOverTheSignInScreen)
{
    LaunchHost world;
    world.launch();

    ui::NavigationController* navigation = signInNavigation();
    ASSERT_NE(navigation, nullptr);
    AppDelegate* delegate = AppDelegate::current();
    ASSERT_NE(delegate->lnav, nullptr);
    // The guide lies above the root and hides all of it.
    EXPECT_EQ(delegate->lnav->view()->superview(), delegate->window.get());
    // The guide's frame, converted into window coordinates, equals the window bounds, so no part
    // of the sign-in screen shows around it.
    EXPECT_EQ(host::Driver::frameInWindow(*delegate->lnav->view()), delegate->window->bounds());
    EXPECT_FALSE(world.driver().isVisible(*navigation->topViewController()->view()));
    EXPECT_TRUE(world.driver().isVisible(*world.driver().viewNamed("guidePage0")));
    // The sign-in screen's code button title is not found while the guide covers it.
    EXPECT_EQ(world.driver().viewWithText("获取验证码"), nullptr);
}

TEST(Launch, LeavingTheGuideStoresTheFlagAndUncoversSignIn)
{
    LaunchHost world;
    world.launch();
    host::Driver& driver = world.driver();
    auto* scrollView = driver.viewNamed<ui::ScrollView>("scrollView");
    ASSERT_NE(scrollView, nullptr);
    // The guide's scroll view is moved horizontally to x = 750 before the tap on the button that
    // leaves the guide.
    ASSERT_TRUE(driver.scrollTo(*scrollView, {750, 0}));
    ASSERT_TRUE(driver.tap("立即体验"));

    // Leaving writes "YES" under "LOADIMAGE", clears the delegate's guide pointer and takes the
    // guide's scroll view out of the window.
    EXPECT_EQ(fnd::UserDefaults::standard().stringForKey("LOADIMAGE"), "YES");
    EXPECT_EQ(AppDelegate::current()->lnav, nullptr);
    EXPECT_EQ(driver.viewNamed("scrollView"), nullptr);
    ASSERT_NE(signInNavigation(), nullptr);
    EXPECT_TRUE(driver.isVisible(*signInNavigation()->topViewController()->view()));
    EXPECT_NE(driver.viewWithText("获取验证码"), nullptr);

    // The next launch goes straight to sign-in, its bar hidden.
    world.launch();
    EXPECT_EQ(AppDelegate::current()->lnav, nullptr);
    ASSERT_NE(signInNavigation(), nullptr);
    EXPECT_TRUE(signInNavigation()->isNavigationBarHidden());
}

TEST(Launch, StoredRoleChoosesTheTabBar)
{
    struct Case {
        const char* name;
        int32_t roleId;
        bool investor;
    };
    const Case cases[] = {
        {"investor 1", 1, true},
        {"investor 3", 3, true},
        {"project side 2", 2, false},
        {"unknown 0 goes to the project side", 0, false},
        {"unknown 5 goes to the project side", 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LaunchHost world;
        // leaveGuide comes before storeUser and launch: without the flag the stored role is
        // ignored and the guide shows, as GuideShowsAgainUntilItsButtonIsPressed checks.
        world.leaveGuide();
        world.storeUser(c.roleId);
        world.launch();
        // Roles 1 and 3 lead to IVtabbarVC; every other value tried, 0, 2 and 5, leads to
        // FAtabbarVC, and exactly one of the two casts succeeds each time.
        EXPECT_EQ(dynamic_cast<IVtabbarVC*>(rootScreen()) != nullptr, c.investor);
        EXPECT_EQ(dynamic_cast<FAtabbarVC*>(rootScreen()) != nullptr, !c.investor);
        EXPECT_EQ(AppDelegate::current()->lnav, nullptr);
        // Both tab bars are expected to show a "消息" tab, so finding that text shows a tab bar was
        // laid out.
        EXPECT_NE(world.driver().viewWithText("消息"), nullptr);
    }
}

TEST(Launch, GuideShowsAgainUntilItsButtonIsPressed)
{
    LaunchHost world;
    world.storeUser(3);
    world.launch();
    ASSERT_NE(AppDelegate::current()->lnav, nullptr);
    // Without the flag the stored user does not matter: sign-in with the guide.
    ASSERT_NE(signInNavigation(), nullptr);

    // A second launch with the button never pressed brings the guide back and still leaves
    // "LOADIMAGE" unset, so launching alone never stores the flag.
    world.launch();
    EXPECT_NE(AppDelegate::current()->lnav, nullptr);
    EXPECT_FALSE(fnd::UserDefaults::standard().stringForKey("LOADIMAGE").has_value());
}

TEST(Launch, PausesTwoSecondsOnTheClock)
{
    LaunchHost world;
    world.leaveGuide();
    const double before = fnd::Clock::current().now();
    world.launch();
    // Measured on fnd::Clock: the launch returns only after at least 2.0 seconds have passed on
    // that clock.
    EXPECT_GE(fnd::Clock::current().now() - before, 2.0);
}
