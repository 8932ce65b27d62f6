#include <string>
#include <gtest/gtest.h>

#include "Core/ZVUser.h"
#include "Core/personLog.h"
#include "e2e/HeadlessTourTest.h"
#include "platform/TestFolder.h"

// The real application, headless, played by tours against a fresh
// standin-server: first launch through the guide and sign-in, a relaunch
// straight into the tab bar, and the project side's sign-in. The launch pause
// is real here, two seconds per run.
using LaunchEndToEnd = HeadlessTourTest;

TEST_F(LaunchEndToEnd, InvestorSignsInOnceAndRelaunchesIntoTheTabBar)
{
    TestFolder home;
    std::string log;
    ASSERT_EQ(play(home.path(), signInTour("13800000001"), log), 0) << log;

    const std::string relaunch = "expect-text 我的\n"
                                 "expect-no-text 立即体验\n"
                                 "expect-no-text 获取验证码\n";
    ASSERT_EQ(play(home.path(), relaunch, log), 0) << log;

    std::shared_ptr<personLog> user = ZVUser::getPersonDetail();
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->account, "13800000001");
    EXPECT_EQ(user->roleId, 1);
}

TEST_F(LaunchEndToEnd, ProjectSideSignsInToItsTabBar)
{
    TestFolder home;
    std::string log;
    ASSERT_EQ(play(home.path(), signInTour("13800000002"), log), 0) << log;

    std::shared_ptr<personLog> user = ZVUser::getPersonDetail();
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->roleId, 2);
}
