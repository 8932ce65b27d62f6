#include <gtest/gtest.h>

#include <algorithm>

#include "Core/NetworkRequest.h"
#include "Core/loginVC.h"
#include "UI/RefreshHeader.h"
#include "platform/HttpTestServer.h"
#include "support/RealApiServer.h"
#include "support/SampleListScreen.h"
#include "support/ScreenTest.h"

namespace {

constexpr double kShortTimeOut = 0.2;
constexpr const char* kNoAnswerToast = "网络连接失败，请稍后重试";
constexpr double kToastLife = 1.5;

// The real HTTP client and an API server that takes connections and never
// answers, with a short request time-out. Time is the host's virtual clock:
// the time-out and the toast's life are timers, and on the real clock a
// loaded machine fires them late enough to fail the test.
class SilentServerTest : public ScreenTest {
public:
    void SetUp() override
    {
        ASSERT_NE(server.port(), 0);
        NetworkRequest::setRequestTimeout(kShortTimeOut);
    }

    long timeOuts(const std::string& action) const
    {
        return std::count_if(logLines.begin(), logLines.end(), [&](const std::string& line) {
            return line.rfind(action + " timed out", 0) == 0;
        });
    }

    SilentListener server;
    RealApiServer api{server.url("")};
};

} // namespace

// The sign-in button takes one request at a time; once the request time-out
// has passed without an answer, the person is told and it sends again.
TEST_F(SilentServerTest, SignInIsUsableAgainAfterTheTimeOut)
{
    show(loginVC::create());
    ASSERT_TRUE(driver().type("phoneNumber", "13800000001"));
    ASSERT_TRUE(driver().type("passWord", "1234"));
    ASSERT_TRUE(driver().tap("登录"));
    ASSERT_TRUE(driver().tap("登录"));
    EXPECT_EQ(driver().viewWithText(kNoAnswerToast), nullptr);
    driver().advance(kShortTimeOut * 2);
    EXPECT_EQ(timeOuts("/user/login.json"), 1);
    EXPECT_NE(driver().viewWithText(kNoAnswerToast), nullptr);

    ASSERT_TRUE(driver().tap("登录"));
    driver().advance(kShortTimeOut * 2);
    EXPECT_EQ(timeOuts("/user/login.json"), 2);
    driver().advance(kToastLife);
    EXPECT_EQ(driver().viewWithText(kNoAnswerToast), nullptr) << "the toast goes by itself";
}

// A list whose refresh is never answered stops its header at the time-out,
// and a pull-down then refreshes again. Only the pull, the person's own
// doing, ends in the failure toast.
TEST_F(SilentServerTest, AListHeaderIsRefreshableAgainAfterTheTimeOut)
{
    signIn(user(1));
    auto screen = SampleListScreen::create({.itemsPath = {"data", "rows"}});
    show(screen);
    screen->list->beginRefreshing();
    driver().drain();
    ASSERT_TRUE(screen->table->refreshHeader()->isRefreshing());
    driver().advance(kShortTimeOut * 2);
    EXPECT_FALSE(screen->table->refreshHeader()->isRefreshing());
    EXPECT_EQ(timeOuts(SampleListScreen::kAction), 1);
    EXPECT_EQ(driver().viewWithText(kNoAnswerToast), nullptr);

    ASSERT_TRUE(driver().pullDown(*screen->table));
    EXPECT_TRUE(screen->table->refreshHeader()->isRefreshing());
    driver().advance(kShortTimeOut * 2);
    EXPECT_FALSE(screen->table->refreshHeader()->isRefreshing());
    EXPECT_EQ(timeOuts(SampleListScreen::kAction), 2);
    EXPECT_NE(driver().viewWithText(kNoAnswerToast), nullptr);
    driver().advance(kToastLife);
    EXPECT_EQ(driver().viewWithText(kNoAnswerToast), nullptr) << "the toast goes by itself";
}
