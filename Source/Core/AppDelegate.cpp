/*
 * Runs the application's launch and lifetime events. Launch creates the window, starts analytics,
 * push and the chat client, and then, in order: watches reachability, observes chat store
 * failures, logs the stored user into messaging, picks the root screen, subscribes to push
 * notifications and starts the version check. The root changes only through showSignIn and
 * showHome, and showHome uses a process-wide factory installed from outside Core. Callbacks given
 * to reachability, the notification centre and the guide hold the delegate weakly and do nothing
 * once it is gone, while the version request holds it strongly until the reply comes.
 */
#include "Core/AppDelegate.h"

#include <optional>

#include "Chat/Client.h"
#include "Chat/Store.h"
#include "Core/LaunchPreparation.h"
#include "Core/LoadNavigation.h"
#include "Core/NavigationBarLook.h"
#include "Core/ReplyConvention.h"
#include "Core/ScreenRequest.h"
#include "Core/ScreenSize.h"
#include "Core/StoredUser.h"
#include "Core/ZVUser.h"
#include "Core/helperTool.h"
#include "Core/loginVC.h"
#include "Core/personLog.h"
#include "Foundation/Log.h"
#include "Foundation/Memory.h"
#include "Foundation/SecretEntries.h"
#include "Foundation/Paths.h"
#include "Foundation/UserDefaults.h"
#include "Foundation/WriteFailure.h"
#include "Net/Reachability.h"
#include "Services/Analytics.h"
#include "Services/PushClient.h"
#include "UI/AlertController.h"
#include "UI/NavigationController.h"
#include "UI/Window.h"

namespace {

// Keys handed to the analytics, push and chat clients during launch.
constexpr const char* kAnalyticsAppKey = "3a00f6d5b045e354be083f88";
constexpr const char* kPushAppKey = "2c1faae71564d2da734df050";
constexpr const char* kChatAppKey = "tulvexdorami#tulvexdorami";
constexpr double kLaunchPauseSeconds = 2.0;
// Passed as the notification types to registerForRemoteNotificationTypes.
constexpr unsigned long kBadgeSoundAlert = 7;
constexpr const char* kNetworkLostMessage = "网络似乎存在问题,请检查后重试";
// Longer than any real version: such an offer is not remembered under "BANBEN".
constexpr long kLongestStoredVersion = 64;

// What "network" holds for a status; nullopt for a status it does not name.
std::optional<std::string> networkText(net::NetworkStatus status)
{
    // Only the three named statuses map to a text. Any other value falls out of the switch to
    // nullopt, and both callers then leave "network" as it was.
    switch (status) {
    case net::NetworkStatus::NotReachable:
        return "none";
    case net::NetworkStatus::ReachableViaWiFi:
        return "wifi";
    case net::NetworkStatus::ReachableViaWWAN:
        return "wan";
    }
    return std::nullopt;
}

AppDelegate::HomeScreenFactory& homeScreenFactory()
{
    // A function-local static, so the factory exists before any delegate and is shared by all of
    // them; it stays empty until setHomeScreenFactory is called.
    static AppDelegate::HomeScreenFactory factory;
    return factory;
}

// A reply value as "%@" would write it, or nullopt when it is absent or null,
// so that an absent version is never taken for a text.
std::optional<std::string> presentText(const fnd::Value& value)
{
    // Only null counts as absent here. An empty string is still a present text, so it can be
    // compared with the stored "BANBEN".
    if (value.is_null())
        return std::nullopt;
    return fnd::textForm(value);
}

void openUpdatePage(const fnd::Value& data)
{
    // When updateVersionUrl is missing or empty, only a log line is written and no page is opened.
    const std::string url = fnd::displayText(fnd::at(data, "updateVersionUrl"));
    if (url.empty()) {
        fnd::log("version check: no update page in the reply");
        return;
    }
    ui::Application::shared().openURL(url);
}

} // namespace

std::shared_ptr<AppDelegate> AppDelegate::create()
{
    return std::shared_ptr<AppDelegate>(new AppDelegate());
}

AppDelegate::~AppDelegate()
{
    // Emptying the callback and stopping the notifier means the reachability object no longer
    // calls back once this delegate is destroyed.
    if (m_reachability) {
        m_reachability->setChangeCallback({});
        m_reachability->stopNotifier();
    }
}

AppDelegate* AppDelegate::current()
{
    // dynamic_cast gives nullptr both when the installed delegate is some other type and when none
    // is installed.
    return dynamic_cast<AppDelegate*>(ui::Application::shared().delegate());
}

void AppDelegate::setHomeScreenFactory(HomeScreenFactory factory)
{
    homeScreenFactory() = std::move(factory);
}

std::string AppDelegate::launchPicture()
{
    // front() requires pictureNames() to return at least one name.
    return LoadNavigation::pictureNames().front();
}

void AppDelegate::showSignIn()
{
    // Before launch has created the window there is nowhere to put a root, so the call is ignored.
    if (!window)
        return;
    auto navigation = ui::NavigationController::create(loginVC::create());
    navigation->setNavigationBarHidden(true, false);
    window->setRootViewController(navigation);
}

void AppDelegate::showHome(const personLog& user)
{
    if (!window)
        return;
    // An empty factory and a factory that returns null both fall through to the sign-in flow
    // below.
    std::shared_ptr<ui::ViewController> home = homeScreenFactory() ? homeScreenFactory()(user) : nullptr;
    if (!home) {
        fnd::log("no home screen is installed; showing sign-in");
        showSignIn();
        return;
    }
    window->setRootViewController(std::move(home));
}

bool AppDelegate::didFinishLaunchingWithOptions(ui::Application&, const fnd::Value& options)
{
    applyNavigationBarLook();
    window = ui::Window::create(screenBounds());
    window->setBackgroundColor(gfx::Color::white());
    window->makeKeyAndVisible();

    // The launch picture stays up meanwhile, while the first frame's work is prepared.
    LaunchPreparation::start();
    // Pauses for kLaunchPauseSeconds, two seconds, while the preparation started above runs.
    LaunchPreparation::pause(kLaunchPauseSeconds);

    svc::Analytics::shared().start(kAnalyticsAppKey, 1, std::nullopt);

    svc::PushClient& push = svc::PushClient::shared();
    push.registerForRemoteNotificationTypes(kBadgeSoundAlert, fnd::Value());
    push.setup(options, kPushAppKey, std::nullopt, false, std::nullopt);
    push.setDebugMode(true);

    // The order of these steps matters. Messaging login turns the run loop and must finish before
    // chooseRootViewController sets any root. The push observers are added once a root exists, and
    // the version check comes last.
    checkNetworkreachability();
    observeChatStore();
    loginMessaging();
    chooseRootViewController();
    observePushNotifications();
    checkBanben();
    return true;
}

void AppDelegate::checkNetworkreachability()
{
    // The current status is written once here; later changes arrive through the callback, which
    // holds the delegate only weakly.
    m_reachability = net::Reachability::current();
    if (auto text = networkText(m_reachability->currentStatus()))
        fnd::UserDefaults::standard().setObject(*text, "network");
    m_reachability->setChangeCallback([weakSelf = fnd::weakRef(this)](net::NetworkStatus) {
        if (auto self = weakSelf.lock())
            self->changeNetWorkNetStatus();
    });
    m_reachability->startNotifier();
}

void AppDelegate::changeNetWorkNetStatus()
{
    // The status is read afresh from Reachability; the callback's argument is ignored. For
    // example, WiFi stores "wifi" with no alert, while NotReachable stores "none" and, when a root
    // exists, alerts over it.
    const net::NetworkStatus status = net::Reachability::current()->currentStatus();
    const std::optional<std::string> text = networkText(status);
    if (!text)
        return;
    fnd::UserDefaults::standard().setObject(*text, "network");
    if (status == net::NetworkStatus::NotReachable && window && window->rootViewController())
        showNoticeAlert(*window->rootViewController(), kNetworkLostMessage);
}

void AppDelegate::loginMessaging()
{
    chat::Client& messaging = chat::Client::shared();
    // The SDK is initialized even when no user is stored; only the login is skipped.
    messaging.initializeSDKWithOptions(kChatAppKey);
    // Nobody stored means no account: asking the service would only fail.
    std::shared_ptr<personLog> user = ZVUser::getPersonDetail();
    if (!user)
        return;
    // The launch goes on only after the answer or the time-out, but the wait
    // turns the run loop, so the window draws meanwhile. Nothing that runs then
    // can reach a screen: the root is chosen after this step.
    if (messaging.login(user->huanxinId, user->huanxinPass).ok())
        fnd::log("登陆成功");
}

void AppDelegate::chooseRootViewController()
{
    // Without a LOADIMAGE entry, no stored user is read: sign-in becomes the root and the guide is
    // laid over it. With the entry, a stored user goes home, and a missing user goes to sign-in
    // with no guide.
    const bool guideLeft = !fnd::UserDefaults::standard().objectForKey("LOADIMAGE").is_null();
    std::shared_ptr<personLog> user = guideLeft ? ZVUser::getPersonDetail() : nullptr;
    if (user)
        showHome(*user);
    else
        showSignIn();
    if (!guideLeft)
        showGuide();
}

void AppDelegate::showGuide()
{
    // lnav keeps the guide alive while its view is on the window. The block captures the delegate
    // weakly because the delegate owns lnav, which owns the block.
    lnav = LoadNavigation::create();
    lnav->block = [weakSelf = fnd::weakRef(this)] {
        auto self = weakSelf.lock();
        // The null check on lnav makes a second call of the block do nothing once the guide is
        // gone.
        if (!self || !self->lnav)
            return;
        self->lnav->view()->removeFromSuperview();
        self->lnav.reset();
    };
    // The guide is added straight to the window over the root just chosen, rather than pushed onto
    // that root.
    window->addSubview(lnav->view());
}

void AppDelegate::observeChatStore()
{
    // The handler captures nothing, so unlike the push observers it needs no weak reference. The
    // failure kind under the chat folder is checked at each notification, not when observing
    // starts.
    m_chatStoreObserver = fnd::NotificationCenter::defaultCenter().addObserver(
        chat::kStoreWritesDidFail, nullptr, [](const fnd::Notification&) {
            helperTool::showMessage(fnd::writeFailureUnder(fnd::Paths::chat()) == fnd::WriteFailure::NotWritable
                                        ? kChatHistoryNotSavedText
                                        : kStorageFullText);
        });
}

void AppDelegate::observePushNotifications()
{
    using Handler = void (AppDelegate::*)(const fnd::Notification&);
    // Maps each push notification name to its member handler. Each entry gets one observer on the
    // shared push client, and the tokens are kept in m_pushObservers for the delegate's lifetime.
    const std::pair<const char*, Handler> handlers[] = {
        {svc::kPushDidSetup, &AppDelegate::networkDidSetup},
        {svc::kPushDidClose, &AppDelegate::networkDidClose},
        {svc::kPushDidRegister, &AppDelegate::networkDidRegister},
        {svc::kPushDidLogin, &AppDelegate::networkDidLogin},
        {svc::kPushDidReceiveMessage, &AppDelegate::networkDidReceiveMessage},
        {svc::kPushServiceError, &AppDelegate::serviceError},
    };
    fnd::NotificationCenter& center = fnd::NotificationCenter::defaultCenter();
    const std::weak_ptr<AppDelegate> weakSelf = fnd::weakRef(this);
    for (const auto& [name, handler] : handlers) {
        m_pushObservers.push_back(center.addObserver(name, &svc::PushClient::shared(),
                                                     [weakSelf, handler](const fnd::Notification& notification) {
                                                         // The handler is called through the member pointer
                                                         // only while the delegate is still alive.
                                                         if (auto self = weakSelf.lock())
                                                             ((*self).*handler)(notification);
                                                     }));
    }
}

void AppDelegate::networkDidSetup(const fnd::Notification&)
{
    fnd::log("已连接");
}

void AppDelegate::networkDidClose(const fnd::Notification&)
{
    fnd::log("未连接");
}

void AppDelegate::networkDidRegister(const fnd::Notification& notification)
{
    // The whole userInfo of the registration is logged before the short status line.
    fnd::log(fnd::logForm(notification.userInfo, fnd::kWholeValue));
    fnd::log("已注册");
}

void AppDelegate::networkDidLogin(const fnd::Notification&)
{
    fnd::log("已登录");
}

void AppDelegate::networkDidReceiveMessage(const fnd::Notification& notification)
{
    const fnd::Value& details = notification.userInfo;
    // Without a root there is nothing to show the alert over, but the message is still logged. The
    // title is passed as optional, so a null title differs from an empty one.
    if (window && window->rootViewController())
        m_pushAlert->show(presentText(fnd::at(details, "title")), fnd::displayText(fnd::at(details, "content")),
                          *window->rootViewController());
    fnd::log(fnd::logForm(details));
}

void AppDelegate::serviceError(const fnd::Notification& notification)
{
    fnd::log("error == " + fnd::displayText(fnd::at(notification.userInfo, "error")));
}

void AppDelegate::applicationDidEnterBackground(ui::Application& application)
{
    // Entering the background always clears the icon badge to zero.
    application.setApplicationIconBadgeNumber(0);
}

void AppDelegate::didRegisterForRemoteNotificationsWithDeviceToken(ui::Application&, const std::string& deviceToken)
{
    // The token is a secret like any other: the log says only that one came.
    fnd::log("ssssssssssssssssDevice Token: <" + std::string(fnd::kHiddenSecret) + ">");
    // The token's characters are passed on as a byte sequence built from the string's range.
    svc::PushClient::shared().registerDeviceToken({deviceToken.begin(), deviceToken.end()});
}

void AppDelegate::didFailToRegisterForRemoteNotificationsWithError(ui::Application&, const std::string& error)
{
    fnd::log("失败原因: " + error);
}

void AppDelegate::didReceiveRemoteNotification(ui::Application&, const fnd::Value& userInfo)
{
    svc::PushClient::shared().handleRemoteNotification(userInfo);
}

void AppDelegate::didReceiveRemoteNotification(ui::Application&, const fnd::Value& userInfo,
                                               std::function<void(long)> completion)
{
    svc::PushClient::shared().handleRemoteNotification(userInfo);
    // The completion may be empty. When it is set, it is told kFetchResultNewData whatever the
    // push client did with the payload.
    if (completion)
        completion(kFetchResultNewData);
}

void AppDelegate::didReceiveLocalNotification(ui::Application&, const fnd::Value& notification)
{
    svc::PushClient::shared().showLocalNotificationAtFront(notification, std::nullopt);
}

void AppDelegate::checkBanben()
{
    // A lambda rather than a pointer, so each call yields the window's root at that moment, or
    // nullptr when there is no window.
    auto rootScreen = [this]() -> ui::ViewController* { return window ? window->rootViewController() : nullptr; };
    // The success handler captures a plain this; the strongRef handed to the request is what keeps
    // the delegate alive until then.
    ZVUser::checkAppVersionWithblock(ScreenRequest(fnd::strongRef(this), rootScreen).onSuccess([this](const fnd::Value& reply) {
        applyVersionReply(reply);
    }));
}

void AppDelegate::applyVersionReply(const fnd::Value& reply)
{
    // Without a root there is nothing to present over, so the reply is not even read.
    if (!window || !window->rootViewController())
        return;
    const fnd::Value& data = fnd::at(reply, "data");
    // Only 1 and 2 lead to an alert. With 1, the forced alert is presented, and the check below
    // then returns because the type is not 2.
    const long updateType = fnd::intValue(fnd::at(data, "updateType"));
    const std::string message = fnd::displayText(fnd::at(data, "message"));

    // Each alert's declining answer takes the cancel style, so the desktop's
    // Esc gives it: a forced update declined leaves the application, an
    // offered one declined is that version ignored (the offer has no "later").
    if (updateType == 1) {
        auto alert = ui::AlertController::create("提示", message);
        alert->addAction({"退出", ui::AlertActionStyle::Cancel, [](const ui::AlertAction&) {
                              ui::Application::shared().exit(0);
                          }});
        alert->addAction({"立刻更新", ui::AlertActionStyle::Default, [data](const ui::AlertAction&) {
                              openUpdatePage(data);
                          }});
        presentFromRoot(alert);
    }

    // An offer that names no version could never be ignored, so it is not shown.
    const std::optional<std::string> offered = presentText(fnd::at(data, "newVersion"));
    // With "BANBEN" holding "2.1", an offered "2.1" returns here with no alert, while an offered
    // "2.2" shows the offer.
    if (updateType != 2 || !offered || offered == fnd::UserDefaults::standard().stringForKey("BANBEN"))
        return;
    auto alert = ui::AlertController::create("提示", message);
    alert->addAction({"忽略版本", ui::AlertActionStyle::Cancel, [version = *offered](const ui::AlertAction&) {
                          // Read at every launch: no version text longer than a real one is kept.
                          if (fnd::utf16Length(version) > kLongestStoredVersion) {
                              fnd::log("version check: an ignored version of " +
                                       std::to_string(version.size()) + " bytes is not stored");
                              return;
                          }
                          // Only this declining action writes "BANBEN". Choosing to update leaves
                          // it unchanged, so the same offer is shown again at the next launch's
                          // check.
                          fnd::UserDefaults::standard().setObject(version, "BANBEN");
                      }});
    alert->addAction({"立刻更新", ui::AlertActionStyle::Default, [data](const ui::AlertAction&) {
                          openUpdatePage(data);
                      }});
    presentFromRoot(alert);
}

void AppDelegate::presentFromRoot(std::shared_ptr<ui::ViewController> screen)
{
    if (window && window->rootViewController())
        window->rootViewController()->present(std::move(screen), true);
}
