#include "Core/AppDelegate.h"
#include "Core/LoadNavigation.h"
#include "UI/Window.h"

std::shared_ptr<AppDelegate> AppDelegate::create()
{
    return std::shared_ptr<AppDelegate>(new AppDelegate());
}

AppDelegate::~AppDelegate() = default;

AppDelegate* AppDelegate::current()
{
    return dynamic_cast<AppDelegate*>(ui::Application::shared().delegate());
}

bool AppDelegate::didFinishLaunchingWithOptions(ui::Application&, const fnd::Value&)
{
    return true;
}

void AppDelegate::applicationDidEnterBackground(ui::Application&) {}
void AppDelegate::didRegisterForRemoteNotificationsWithDeviceToken(ui::Application&, const std::string&) {}
void AppDelegate::didFailToRegisterForRemoteNotificationsWithError(ui::Application&, const std::string&) {}
void AppDelegate::didReceiveRemoteNotification(ui::Application&, const fnd::Value&) {}
void AppDelegate::didReceiveRemoteNotification(ui::Application&, const fnd::Value&, std::function<void(long)> completion)
{
    if (completion)
        completion(kFetchResultNewData);
}
void AppDelegate::didReceiveLocalNotification(ui::Application&, const fnd::Value&) {}
void AppDelegate::checkBanben() {}
