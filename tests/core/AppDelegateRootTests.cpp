/*
 * Tests that the app delegate swaps the window's whole root between the sign-in flow and a role's
 * tab bar, and that showing home with no home-screen factory installed keeps sign-in and logs one
 * line.
 */
#include <string>
#include <vector>
#include <gtest/gtest.h>

#include "App/FAtabbarVC.h"
#include "App/HomeScreens.h"
#include "App/IVtabbarVC.h"
#include "Core/AppDelegate.h"
#include "Core/loginVC.h"
#include "Core/personLog.h"
#include "Foundation/Log.h"
#include "UI/NavigationController.h"
#include "UI/Window.h"
#include "support/LaunchHost.h"

namespace {

ui::ViewController* rootScreen()
{
    return AppDelegate::current()->window->rootViewController();
}

// The sign-in flow at the root with its bar hidden; nullptr otherwise.
ui::NavigationController* signInFlow()
{
    auto* navigation = dynamic_cast<ui::NavigationController*>(rootScreen());
    if (!navigation || !dynamic_cast<loginVC*>(navigation->topViewController()) ||
        !navigation->isNavigationBarHidden())
        return nullptr;
    return navigation;
}

// Only the role varies between these tests; in the first test, role 2 makes showHome build an
// FAtabbarVC root.
personLog userWithRole(int32_t roleId)
{
    personLog user;
    user.uid = "u9";
    user.roleId = roleId;
    return user;
}

} // namespace

TEST(AppDelegateRoot, SignOutAndSignInAgainReplaceTheWholeRoot)
{
    LaunchHost world;
    world.leaveGuide();
    world.storeUser(1);
    world.launch();
    AppDelegate& application = *AppDelegate::current();
    ASSERT_NE(dynamic_cast<IVtabbarVC*>(rootScreen()), nullptr);

    application.showSignIn();
    // The root is inspected only after the driver drains, so the swap from showSignIn has taken
    // effect.
    world.driver().drain();
    ui::NavigationController* flow = signInFlow();
    ASSERT_NE(flow, nullptr);
    // A stack of one screen shows the whole root was replaced, not pushed onto.
    EXPECT_EQ(flow->viewControllers().size(), 1u);
    EXPECT_NE(world.driver().viewWithText("获取验证码"), nullptr);
    // The tab bar's label no longer being found confirms the old root's views are gone.
    EXPECT_EQ(world.driver().viewWithText("消息"), nullptr);

    application.showHome(userWithRole(2));
    world.driver().drain();
    EXPECT_NE(dynamic_cast<FAtabbarVC*>(rootScreen()), nullptr);
    EXPECT_EQ(world.driver().viewWithText("获取验证码"), nullptr);
}

TEST(AppDelegateRoot, WithoutHomeScreensSignInStaysWithALogLine)
{
    LaunchHost world;
    world.leaveGuide();
    world.launch();
    std::vector<std::string> lines;
    fnd::LogCapture capture([&lines](const std::string& line) { lines.push_back(line); });

    // With an empty factory showHome falls back to sign-in; installHomeScreens then puts the
    // factory back for later tests in the process.
    AppDelegate::setHomeScreenFactory({});
    AppDelegate::current()->showHome(userWithRole(1));
    installHomeScreens();

    EXPECT_NE(signInFlow(), nullptr);
    EXPECT_EQ(lines, std::vector<std::string> {"no home screen is installed; showing sign-in"});
}
