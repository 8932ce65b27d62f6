#include <string>
#include <gtest/gtest.h>

#include "Core/ZVUser.h"
#include "Core/personLog.h"
#include "platform/TestFolder.h"
#include "support/HeadlessTour.h"
#include "support/StandInProcess.h"

// The real application, headless, played by tours against a fresh
// standin-server: first launch through the guide and sign-in, a relaunch
// straight into the tab bar, and the project side's sign-in. The launch pause
// is real here, two seconds per run.
class LaunchEndToEnd : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.isRunning()) << "standin-server did not start"; }

    // Runs `lanjing --headless --tour` with `tour` in the data folder `home`;
    // returns its exit status, and its log in `log`.
    int play(const std::string& home, const std::string& tour, std::string& log)
    {
        return playHeadlessTour(home, server.base(), tour, log);
    }

    StandInProcess server;
};

namespace {

std::string signInTour(const std::string& phone)
{
    return "scroll scrollView 750 0\n"
           "tap 立即体验\n"
           "type phoneNumber " + phone + "\n"
           "tap 获取验证码\n"
           "type passWord 1234\n"
           "tap 登录\n"
           "expect-text 我的\n"
           "expect-text 消息\n"
           "expect-no-text 获取验证码\n";
}

} // namespace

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
