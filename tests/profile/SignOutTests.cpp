#include <algorithm>
#include <string>
#include <gtest/gtest.h>

#include "Chat/Client.h"
#include "Core/StoredUser.h"
#include "Core/ZVUser.h"
#include "Foundation/UserDefaults.h"
#include "Services/Analytics.h"
#include "Services/PushClient.h"
#include "UI/AlertController.h"
#include "UI/NavigationController.h"
#include "UI/Window.h"
#include "support/ChatHub.h"
#include "support/LaunchHost.h"
#include "support/RefusedWrites.h"

namespace {

// A signed-in investor's application, launched, with settings open on the "我的" tab.
class SignOutTest : public ::testing::Test {
public:
    void SetUp() override
    {
        world.storeUser(1);
        world.leaveGuide();
        fnd::UserDefaults::standard().setObject(fnd::Value{{"service_id", "kefu"}}, "huanxinVO");
        svc::PushClient::shared().setTags({"t_1"});
        svc::PushClient::shared().setAlias("a_u13800000001");
        world.launch();
        chat::Client::shared().setIsAutoLogin(true);
        ASSERT_TRUE(chat::Client::shared().isLoggedIn());
        ASSERT_TRUE(driver().tap("我的"));
        driver().advance(1);
        ASSERT_TRUE(driver().tap("设置"));
        driver().advance(1);
        ASSERT_TRUE(driver().tap("退出登录"));
        driver().advance(1);
    }

    host::Driver& driver() { return world.driver(); }
    bool recorded(const std::string& name)
    {
        const auto& events = svc::Analytics::shared().events();
        return std::any_of(events.begin(), events.end(), [&](const auto& event) { return event.name == name; });
    }
    void press(const std::string& button)
    {
        ASSERT_TRUE(driver().pressAlertButton(button));
        driver().advance(1);
    }

    LaunchHost world;
};

} // namespace

TEST_F(SignOutTest, QuestionIsAskedAndCancelChangesNothing)
{
    auto alert = driver().currentAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, "提示");
    EXPECT_EQ(alert->message, "确认退出当前账号");
    EXPECT_EQ(alert->buttonTitles, (std::vector<std::string>{"确认", "取消"}));
    EXPECT_FALSE(recorded("loginOut")) << "asking is not signing out";

    press("取消");
    EXPECT_FALSE(recorded("loginOut"));
    EXPECT_NE(ZVUser::getPersonDetail(), nullptr);
    EXPECT_TRUE(chat::Client::shared().isLoggedIn());
    EXPECT_NE(driver().viewWithText("新项目上线提醒"), nullptr);
}

// "确认" ends everything of the user's: stored user, service account, push
// tag and alias, the messaging session and its automatic log-in; the window
// shows a new sign-in screen. The settings screen is released on the way, so
// under ASan any use of it afterwards would show.
TEST_F(SignOutTest, ConfirmLandsOnTheSignInScreenWithNothingOfTheUserLeft)
{
    press("确认");
    EXPECT_TRUE(recorded("loginOut"));
    EXPECT_EQ(ZVUser::getPersonDetail(), nullptr);
    EXPECT_TRUE(fnd::UserDefaults::standard().objectForKey("huanxinVO").is_null());
    EXPECT_TRUE(svc::PushClient::shared().tags().empty());
    EXPECT_EQ(svc::PushClient::shared().alias().value_or(""), "");
    EXPECT_FALSE(chat::Client::shared().isLoggedIn());
    EXPECT_FALSE(chat::Client::shared().isAutoLogin());
    EXPECT_FALSE(world.hub().isDeviceBound("lj13800000001"));

    EXPECT_NE(driver().viewWithText("获取验证码"), nullptr);
    EXPECT_EQ(driver().viewWithText("我的"), nullptr);
    auto* root = dynamic_cast<ui::NavigationController*>(driver().window()->rootViewController());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->viewControllers().size(), 1u);

    world.launch();
    EXPECT_NE(driver().viewWithText("获取验证码"), nullptr);
    EXPECT_EQ(driver().viewWithText("我的"), nullptr);
}

// On a disk that refuses writes the sign-out still ends the session, and the
// person is told that not everything could be kept.
TEST_F(SignOutTest, SignOutOnAFullDiskStillSignsOutAndIsTold)
{
    RefusedWrites full(fnd::UserDefaults::filePath());
    press("确认");
    EXPECT_NE(driver().viewWithText(kStorageFullText), nullptr);
    EXPECT_EQ(ZVUser::getPersonDetail(), nullptr);
    EXPECT_NE(driver().viewWithText("获取验证码"), nullptr);
}

// Without an answering messaging service the log-out still ends the local
// session after the client's time-out; the sign-out does not hang.
TEST_F(SignOutTest, UnansweredMessagingLogOutStillSignsOut)
{
    world.hub().setReplyDelay(1000);
    chat::Client::shared().setTimeout(0.05);
    press("确认");
    EXPECT_FALSE(chat::Client::shared().isLoggedIn());
    EXPECT_FALSE(chat::Client::shared().isAutoLogin());
    EXPECT_EQ(ZVUser::getPersonDetail(), nullptr);
    EXPECT_NE(driver().viewWithText("获取验证码"), nullptr);
    driver().advance(1001); // the late answer lands, and changes nothing
    EXPECT_FALSE(chat::Client::shared().isLoggedIn());
}

TEST_F(SignOutTest, UnreachableMessagingServiceStillSignsOut)
{
    world.hub().setReachable(false);
    press("确认");
    EXPECT_FALSE(chat::Client::shared().isLoggedIn());
    EXPECT_NE(driver().viewWithText("获取验证码"), nullptr);
}
