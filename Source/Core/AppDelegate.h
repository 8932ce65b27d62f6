#pragma once
#include <memory>
#include <string>
#include "Foundation/Value.h"
#include "UI/Application.h"

namespace ui {
class Window;
}
class LoadNavigation;

// The application's delegate: owns the one window, starts the analytics, push
// and messaging clients, watches reachability, chooses the first screen from
// the stored user and the first-launch flag, and runs the version check.
// The application owns it; screens reach it through current().
class AppDelegate : public ui::ApplicationDelegate, public std::enable_shared_from_this<AppDelegate> {
public:
    static std::shared_ptr<AppDelegate> create();
    ~AppDelegate() override;

    // The running application's delegate, or nullptr when another (or none) is installed.
    static AppDelegate* current();

    // ui::ApplicationDelegate
    bool didFinishLaunchingWithOptions(ui::Application& application, const fnd::Value& options) override;
    void applicationDidEnterBackground(ui::Application& application) override;
    void didRegisterForRemoteNotificationsWithDeviceToken(ui::Application& application, const std::string& deviceToken) override;
    void didFailToRegisterForRemoteNotificationsWithError(ui::Application& application, const std::string& error) override;
    void didReceiveRemoteNotification(ui::Application& application, const fnd::Value& userInfo) override;
    void didReceiveRemoteNotification(ui::Application& application, const fnd::Value& userInfo,
                                      std::function<void(long)> completion) override;
    void didReceiveLocalNotification(ui::Application& application, const fnd::Value& notification) override;

    // The version check, started at the end of launch.
    void checkBanben();

    std::shared_ptr<ui::Window> window;
    // The first-launch guide while it shows, else null.
    std::shared_ptr<LoadNavigation> lnav;

protected:
    AppDelegate() = default;
};
