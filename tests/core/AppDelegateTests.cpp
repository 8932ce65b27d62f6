/*
 * Drives a launched app through a LaunchHost to test how the app delegate handles reachability
 * changes, push messages and system push callbacks, analytics and push start-up, the icon badge on
 * backgrounding, and chat login with a stored account. Each test builds its own host, skips the
 * guide and launches before acting. The driver's drain and advance move queued work and time
 * forward before the screen or stored state is checked. The network state is read back from user
 * defaults.
 */
#include <algorithm>
#include <string>
#include <vector>
#include <gtest/gtest.h>

#include "Chat/Client.h"
#include "Core/AppDelegate.h"
#include "Foundation/Log.h"
#include "Foundation/UserDefaults.h"
#include "Net/Reachability.h"
#include "Services/Analytics.h"
#include "Services/PushClient.h"
#include "UI/AlertController.h"
#include "UI/Application.h"
#include "support/ChatHub.h"
#include "support/FakeReachability.h"
#include "support/LaunchHost.h"
#include "support/RequestDecoder.h"
#include "support/ScriptedTransport.h"

namespace {

// The exact message the network-loss alert must show.
constexpr const char* kNetworkLost = "网络似乎存在问题,请检查后重试";
// Seconds advanced after a press so the alert has finished closing.
constexpr double kAlertClosed = 0.5;
// Seconds for a burst of alerts to settle: replaced ones closed and the next one shown.
constexpr double kAlertsSettled = 3;

// Reads what the delegate wrote under the network key; nullopt when nothing is stored.
std::optional<std::string> storedNetwork()
{
    return fnd::UserDefaults::standard().stringForKey("network");
}

} // namespace

TEST(AppDelegateNetwork, LaunchWritesTheStateWithoutAnAlert)
{
    struct Case {
        const char* name;
        net::NetworkStatus status;
        const char* stored;
    };
    const Case cases[] = {
        {"offline", net::NetworkStatus::NotReachable, "none"},
        {"Wi-Fi", net::NetworkStatus::ReachableViaWiFi, "wifi"},
        {"mobile", net::NetworkStatus::ReachableViaWWAN, "wan"},
    };
    // Each case gets a fresh host, so the status set before launch is what launch alone stores,
    // and no alert is expected because nothing was lost while running.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LaunchHost world;
        world.leaveGuide();
        world.host().reachability().setStatus(c.status);
        world.launch();
        EXPECT_EQ(storedNetwork(), c.stored);
        EXPECT_FALSE(world.driver().currentAlert().has_value());
    }
}

TEST(AppDelegateNetwork, OnlyALossWhileRunningIsShown)
{
    LaunchHost world;
    world.leaveGuide();
    world.launch();
    FakeReachability& reachability = world.host().reachability();
    host::Driver& driver = world.driver();

    // A loss after launch both stores none and shows the alert.
    reachability.setStatus(net::NetworkStatus::NotReachable);
    driver.drain();
    EXPECT_EQ(storedNetwork(), "none");
    std::optional<host::AlertInfo> alert = driver.currentAlert();
    ASSERT_TRUE(alert.has_value());
    EXPECT_EQ(alert->title, "提示");
    EXPECT_EQ(alert->message, kNetworkLost);
    EXPECT_EQ(alert->buttonTitles, std::vector<std::string>{"确定"});
    ASSERT_TRUE(driver.pressAlertButton("确定"));
    // Advancing after the press lets the alert close, so the later checks for no alert are
    // meaningful.
    driver.advance(kAlertClosed);

    reachability.setStatus(net::NetworkStatus::ReachableViaWiFi);
    driver.drain();
    EXPECT_EQ(storedNetwork(), "wifi");
    // Regaining the network, by Wi-Fi or mobile, updates the stored value without an alert.
    EXPECT_FALSE(driver.currentAlert().has_value());

    reachability.setStatus(net::NetworkStatus::ReachableViaWWAN);
    driver.drain();
    EXPECT_EQ(storedNetwork(), "wan");
    EXPECT_FALSE(driver.currentAlert().has_value());

    // Each loss shows again.
    reachability.setStatus(net::NetworkStatus::NotReachable);
    driver.drain();
    EXPECT_TRUE(driver.currentAlert().has_value());
}

TEST(AppDelegateNetwork, AGoneDelegateHearsNoChange)
{
    LaunchHost world;
    world.leaveGuide();
    world.launch();
    // With the delegate cleared, the stored value stays at the launch value wifi and the
    // reachability fake has stopped notifying.
    ui::Application::shared().setDelegate(nullptr);
    world.host().reachability().setStatus(net::NetworkStatus::NotReachable);
    world.driver().drain();
    EXPECT_EQ(storedNetwork(), "wifi");
    EXPECT_FALSE(world.host().reachability().isNotifying());
}

TEST(AppDelegatePush, CustomMessageShowsItsTitleAndContent)
{
    struct Case {
        const char* name;
        fnd::Value message;
        std::optional<std::string> title;
        std::string content;
    };
    // A missing or null title both give no title, and missing content shows as the empty message.
    const Case cases[] = {
        {"title and content", {{"title", "会议提醒"}, {"content", "明天上午十点"}}, "会议提醒", "明天上午十点"},
        {"no title", {{"content", "明天上午十点"}}, std::nullopt, "明天上午十点"},
        {"null title, no content", {{"title", nullptr}}, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LaunchHost world;
        world.leaveGuide();
        world.launch();
        svc::PushClient::shared().deliverCustomMessage(c.message);
        world.driver().drain();
        std::optional<host::AlertInfo> alert = world.driver().currentAlert();
        ASSERT_TRUE(alert.has_value());
        EXPECT_EQ(alert->title, c.title);
        EXPECT_EQ(alert->message, c.content);
        // Custom-message alerts carry two buttons, unlike the network alert's one.
        EXPECT_EQ(alert->buttonTitles, (std::vector<std::string>{"取消", "确定"}));
        ASSERT_TRUE(world.driver().pressAlertButton("取消"));
        world.driver().advance(kAlertClosed);
        EXPECT_FALSE(world.driver().currentAlert().has_value());
    }
}

// A flood of push messages leaves one alert, showing the newest, that one
// press clears; a message waiting behind another alert is replaced the same
// way. Sign-in is usable again after that one press.
TEST(AppDelegatePush, AFloodOfMessagesLeavesOneAlertWithTheNewest)
{
    // pressesToClear lists the buttons pressed in order; behind the network alert, its own button
    // comes first, then the flood's alert is dismissed.
    struct Case { const char* name; bool networkAlertFirst; std::vector<std::string> pressesToClear; };
    const Case cases[] = {
        {"nothing else on screen", false, {"确定"}},
        {"behind the network alert", true, {"确定", "取消"}},
    };
    constexpr int kMessages = 10000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LaunchHost world;
        world.leaveGuide();
        world.launch();
        // The code request is scripted to succeed so the closing sign-in check has a reply.
        world.host().transport().on(actionIs("/user/getAuthCode.json"),
                                    ScriptedTransport::reply(R"({"retCode":1,"msg":"发送成功"})"));
        host::Driver& driver = world.driver();
        if (c.networkAlertFirst) {
            world.host().reachability().setStatus(net::NetworkStatus::NotReachable);
            driver.drain();
        }
        // The capture swallows any log lines the ten thousand deliveries write.
        fnd::LogCapture quiet([](const std::string&) { });
        for (int number = 1; number <= kMessages; ++number)
            svc::PushClient::shared().deliverCustomMessage({{"title", "通知"}, {"content", "第" + std::to_string(number) + "条"}});
        driver.drain();
        driver.advance(kAlertsSettled);

        for (const std::string& press : c.pressesToClear) {
            std::optional<host::AlertInfo> alert = driver.currentAlert();
            ASSERT_TRUE(alert.has_value());
            // At each press at most one alert waits in the queue, however many messages arrived.
            EXPECT_LE(ui::AlertController::queuedAlertCount(), 1u);
            // Only the last press meets the flood's alert, which must show the newest message,
            // number 10000; in the network case the first press meets the network alert.
            if (press == c.pressesToClear.back()) {
                EXPECT_EQ(alert->message, "第" + std::to_string(kMessages) + "条");
            }
            ASSERT_TRUE(driver.pressAlertButton(press));
            // Long enough for a replaced alert to close and the next to show.
            driver.advance(kAlertsSettled);
        }
        EXPECT_FALSE(driver.currentAlert().has_value());
        EXPECT_EQ(ui::AlertController::queuedAlertCount(), 0u);

        // Sign-in must still work after the flood: the countdown text appears once the code
        // request is sent.
        ASSERT_TRUE(driver.type("phoneNumber", "13800000001"));
        ASSERT_TRUE(driver.tap("获取验证码"));
        EXPECT_NE(driver.viewWithText("60s后重新获取"), nullptr);
        // Runs out the 60-second countdown before the case's host goes away.
        driver.advance(61);
    }
}

TEST(AppDelegatePush, SystemCallbacksReachThePushClient)
{
    LaunchHost world;
    world.leaveGuide();
    world.launch();
    ui::Application& application = ui::Application::shared();
    ui::ApplicationDelegate& delegate = *application.delegate();
    svc::PushClient& push = svc::PushClient::shared();
    // 7 is badge, sound and alert together, 1 | 2 | 4, as the launch test spells out.
    EXPECT_EQ(push.notificationTypes(), 7u);

    std::vector<std::string> logged;
    {
        // The token reaches the push client and never the log.
        fnd::LogCapture capture([&logged](const std::string& line) { logged.push_back(line); });
        // The four raw bytes become lowercase hex, two digits each: 00, ab, 0f, ff.
        delegate.didRegisterForRemoteNotificationsWithDeviceToken(application, std::string("\x00\xab\x0f\xff", 4));
    }
    EXPECT_EQ(push.deviceToken(), "00ab0fff");
    // Lines must have been logged, so the check that none contains the token is not vacuous.
    ASSERT_FALSE(logged.empty());
    for (const std::string& line : logged)
        EXPECT_EQ(line.find("00ab0fff"), std::string::npos) << line;

    // Counted from the size before and capped at kPushMemoryLimit, since earlier notifications may
    // already be held.
    const size_t remoteBefore = push.remoteNotifications().size();
    delegate.didReceiveRemoteNotification(application, {{"aps", {{"alert", "新消息"}}}});
    std::optional<long> fetchResult;
    delegate.didReceiveRemoteNotification(application, {{"aps", {{"badge", 1}}}},
                                          [&fetchResult](long result) { fetchResult = result; });
    EXPECT_EQ(push.remoteNotifications().size(), std::min(remoteBefore + 2, svc::kPushMemoryLimit));
    // The variant with a completion reports new data through it.
    EXPECT_EQ(fetchResult, ui::ApplicationDelegate::kFetchResultNewData);

    delegate.didReceiveLocalNotification(application, {{"alertBody", "提醒"}});
    ASSERT_FALSE(push.frontNotifications().empty());
    EXPECT_EQ(push.frontNotifications().back(), (fnd::Value{{"alertBody", "提醒"}}));
}

// Launch starts the analytics client (events are kept from then on) and asks
// the push client for badge, sound and alert in the development environment,
// in debug mode (each step written to the log).
TEST(AppDelegateLaunch, StartsTheAnalyticsAndPushClients)
{
    std::vector<std::string> lines;
    // The capture is made before the host so lines written during launch are caught.
    fnd::LogCapture capture {[&lines](const std::string& line) { lines.push_back(line); }};
    LaunchHost world;
    world.leaveGuide();
    // Cleared before launch; exactly one event afterwards means launch recorded none and the probe
    // after it was kept.
    svc::Analytics::shared().clearEvents();
    world.launch();
    svc::Analytics::shared().event("probe");
    ASSERT_EQ(svc::Analytics::shared().events().size(), 1u);
    EXPECT_EQ(svc::Analytics::shared().events().front().name, "probe");

    svc::PushClient& push = svc::PushClient::shared();
    EXPECT_EQ(push.notificationTypes(), 1u | 2u | 4u);
    // Push login completes only once queued work drains, so the state and its log line are checked
    // after.
    world.driver().drain();
    EXPECT_EQ(push.state(), svc::PushClient::State::LoggedIn);
    EXPECT_TRUE(std::find(lines.begin(), lines.end(), "push: PushDidLogin") != lines.end());
}

TEST(AppDelegateLifeCycle, BackgroundClearsTheIconBadge)
{
    LaunchHost world;
    world.leaveGuide();
    world.launch();
    ui::Application& application = ui::Application::shared();
    application.setApplicationIconBadgeNumber(5);
    // Entering the background resets a badge of 5 to 0.
    application.enterBackground();
    EXPECT_EQ(application.applicationIconBadgeNumber(), 0);
    application.enterForeground();
    EXPECT_TRUE(application.isActive());
}

TEST(AppDelegateMessaging, LaunchLogsInWithTheStoredAccount)
{
    LaunchHost world;
    world.leaveGuide();
    // The chat username is the stored phone number prefixed with lj.
    world.storeUser(3, "13800000001");
    world.launch();
    // Exactly one hub action, a login, follows from the stored account.
    EXPECT_EQ(world.hub().actions(), std::vector<std::string>{"login"});
    EXPECT_TRUE(chat::Client::shared().isLoggedIn());
    EXPECT_EQ(chat::Client::shared().currentUsername(), "lj13800000001");
}

TEST(AppDelegateMessaging, NobodyStoredAsksNothing)
{
    LaunchHost world;
    world.leaveGuide();
    world.launch();
    EXPECT_TRUE(world.hub().actions().empty());
    EXPECT_FALSE(chat::Client::shared().isLoggedIn());
}

TEST(AppDelegateMessaging, AFailedLogInStillOpensTheTabBar)
{
    LaunchHost world;
    world.leaveGuide();
    world.storeUser(2);
    // With the hub unreachable the chat login fails, yet the tab bar's label still appears and no
    // alert is raised.
    world.hub().setReachable(false);
    world.launch();
    EXPECT_FALSE(chat::Client::shared().isLoggedIn());
    EXPECT_NE(world.driver().viewWithText("我的"), nullptr);
    EXPECT_FALSE(world.driver().currentAlert().has_value());
}
