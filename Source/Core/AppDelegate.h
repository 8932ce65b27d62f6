#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "Core/PushAlert.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/Value.h"
#include "UI/Application.h"

namespace net {
class Reachability;
}
namespace ui {
class ViewController;
class Window;
} // namespace ui
class LoadNavigation;
class personLog;

// The application's delegate: owns the one window, starts the analytics, push
// and messaging clients, watches reachability, chooses the first screen from
// the stored user and the first-launch flag, and runs the version check.
// The application owns it; screens reach it through current().
//
// The window's root changes only through showSignIn() and showHome(). The home
// screens are the role tab bars, which sit above every subsystem in Source/App;
// Core cannot name them, so the composition hands AppDelegate a factory before
// launch (installHomeScreens() in App/HomeScreens.h, called by main() and by
// the test host). A factory rather than a subclass made in App, so that every
// AppDelegate::create() gets the real tab bars, the tests' launches included.
class AppDelegate : public ui::ApplicationDelegate, public std::enable_shared_from_this<AppDelegate> {
public:
    // Makes the home screen of a signed-in user.
    using HomeScreenFactory = std::function<std::shared_ptr<ui::ViewController>(const personLog& user)>;

    static std::shared_ptr<AppDelegate> create();
    ~AppDelegate() override;

    // The running application's delegate, or nullptr when another (or none) is installed.
    static AppDelegate* current();

    // Process-wide: every delegate builds its home screens with it.
    static void setHomeScreenFactory(HomeScreenFactory factory);
    // The picture a window shows while the application starts, through
    // launch's pause (the phone's launch image): the first-launch guide's
    // first picture, so a first launch goes on into the guide unchanged.
    static std::string launchPicture();

    // Both do nothing until launch has made the window.
    // A new sign-in flow at the root: a navigation controller, its bar hidden,
    // holding a new loginVC.
    void showSignIn();
    // The user's home screen at the root. Without an installed factory there
    // is none to show, so the sign-in flow goes there instead, with a log line.
    void showHome(const personLog& user);

    // ui::ApplicationDelegate
    bool didFinishLaunchingWithOptions(ui::Application& application, const fnd::Value& options) override;
    void applicationDidEnterBackground(ui::Application& application) override;
    void didRegisterForRemoteNotificationsWithDeviceToken(ui::Application& application, const std::string& deviceToken) override;
    void didFailToRegisterForRemoteNotificationsWithError(ui::Application& application, const std::string& error) override;
    void didReceiveRemoteNotification(ui::Application& application, const fnd::Value& userInfo) override;
    void didReceiveRemoteNotification(ui::Application& application, const fnd::Value& userInfo,
                                      std::function<void(long)> completion) override;
    void didReceiveLocalNotification(ui::Application& application, const fnd::Value& notification) override;

    // Writes the network state to "network" and starts watching it.
    void checkNetworkreachability();
    // A reachability change while running; only a loss is shown.
    void changeNetWorkNetStatus();

    // The push client's connection notifications.
    void networkDidSetup(const fnd::Notification& notification);
    void networkDidClose(const fnd::Notification& notification);
    void networkDidRegister(const fnd::Notification& notification);
    void networkDidLogin(const fnd::Notification& notification);
    void networkDidReceiveMessage(const fnd::Notification& notification);
    void serviceError(const fnd::Notification& notification);

    // The version check, started at the end of launch; the request holds the
    // delegate until the reply comes.
    void checkBanben();

    std::shared_ptr<ui::Window> window;
    // The first-launch guide while it shows, else null.
    std::shared_ptr<LoadNavigation> lnav;

protected:
    AppDelegate() = default;

private:
    void loginMessaging();
    void chooseRootViewController();
    void showGuide();
    void observePushNotifications();
    // A chat store that cannot keep messages is told as the stored user's
    // failed writes are, once per run of failures (chat::kStoreWritesDidFail):
    // a full disk as kStorageFullText, a folder that takes no writes (a
    // read-only home) as kChatHistoryNotSavedText.
    void observeChatStore();
    void applyVersionReply(const fnd::Value& reply);
    // Presents over the window's root screen; nothing without a root.
    void presentFromRoot(std::shared_ptr<ui::ViewController> screen);

    std::shared_ptr<net::Reachability> m_reachability;
    std::vector<fnd::ObserverToken> m_pushObservers;
    fnd::ObserverToken m_chatStoreObserver;
    std::shared_ptr<PushAlert> m_pushAlert = PushAlert::create();
};
