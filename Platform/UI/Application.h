#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "Foundation/Value.h"

// The running application: its delegate and the life-cycle calls, the icon
// badge, URLs handed to the system, and leaving the process. The window host
// installs the desktop's opener and tests install their own exit; both are
// seams, not switches.
namespace ui {

class Application;

// The application's delegate. Every call has the platform's neutral answer.
class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;
    virtual bool didFinishLaunchingWithOptions(Application&, const fnd::Value&) { return true; }
    virtual void applicationWillResignActive(Application&) {}
    virtual void applicationDidEnterBackground(Application&) {}
    virtual void applicationWillEnterForeground(Application&) {}
    virtual void applicationDidBecomeActive(Application&) {}
    virtual void applicationWillTerminate(Application&) {}
    virtual void didRegisterForRemoteNotificationsWithDeviceToken(Application&, const std::string&) {}
    virtual void didFailToRegisterForRemoteNotificationsWithError(Application&, const std::string&) {}
    virtual void didReceiveRemoteNotification(Application&, const fnd::Value&) {}
    // The background-fetch form: call `completion` with the fetch result.
    virtual void didReceiveRemoteNotification(Application&, const fnd::Value&, std::function<void(long)> completion)
    {
        if (completion)
            completion(kFetchResultNoData);
    }
    virtual void didReceiveLocalNotification(Application&, const fnd::Value&) {}

    static constexpr long kFetchResultNewData = 0;
    static constexpr long kFetchResultNoData = 1;
    static constexpr long kFetchResultFailed = 2;
};

class Application {
public:
    static Application& shared();

    // The application owns its delegate, as on the phone.
    void setDelegate(std::shared_ptr<ApplicationDelegate> delegate) { m_delegate = std::move(delegate); }
    ApplicationDelegate* delegate() const { return m_delegate.get(); }

    // Launch: finish launching, then become active.
    void launch(const fnd::Value& options = fnd::Value::object());
    // Home button and return: resign active, enter background; enter foreground, become active.
    void enterBackground();
    void enterForeground();
    void terminate();
    bool isActive() const { return m_active; }

    long applicationIconBadgeNumber() const { return m_iconBadgeNumber; }
    void setApplicationIconBadgeNumber(long number) { m_iconBadgeNumber = number; }

    // Remembers the notification types asked for (badge 1, sound 2, alert 4).
    void registerForRemoteNotifications(unsigned types) { m_remoteNotificationTypes = types; }
    unsigned remoteNotificationTypes() const { return m_remoteNotificationTypes; }

    // Hands `url` to the system. Every URL is recorded; the opener installed by
    // the window host decides whether it opened. Without one (headless) the
    // record is the opening, so it answers true.
    bool openURL(const std::string& url);
    const std::vector<std::string>& openedURLs() const { return m_openedURLs; }
    void setURLOpener(std::function<bool(const std::string&)> opener) { m_urlOpener = std::move(opener); }

    // Leaves the process through the installed exit (std::exit unless replaced).
    void exit(int status);
    void setExitHandler(std::function<void(int)> handler) { m_exitHandler = std::move(handler); }

private:
    friend class DriverAccess;

    Application() = default;
    // Back to a fresh state: the process reset, and DriverAccess between launches.
    void reset();

    std::shared_ptr<ApplicationDelegate> m_delegate;
    bool m_active = false;
    long m_iconBadgeNumber = 0;
    unsigned m_remoteNotificationTypes = 0;
    std::vector<std::string> m_openedURLs;
    std::function<bool(const std::string&)> m_urlOpener;
    std::function<void(int)> m_exitHandler;
};

} // namespace ui
