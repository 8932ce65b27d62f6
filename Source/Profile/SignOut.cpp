#include "Profile/SignOut.h"

#include "Chat/Client.h"
#include "Core/AppDelegate.h"
#include "Core/ZVUser.h"
#include "Foundation/Log.h"
#include "Foundation/UserDefaults.h"
#include "Services/Analytics.h"
#include "Services/PushClient.h"

void signOutToSignIn()
{
    svc::Analytics& analytics = svc::Analytics::shared();
    analytics.profileSignOff();
    analytics.event("loginOut");

    ZVUser::removePersonDetail();
    fnd::UserDefaults::standard().removeObjectForKey("huanxinVO");

    // Pushes meant for this user must not reach the next one on this device.
    svc::PushClient& push = svc::PushClient::shared();
    push.setTags({});
    push.setAlias("");

    if (AppDelegate* application = AppDelegate::current())
        application->showSignIn();
    else
        fnd::log("sign-out: no application delegate to show the sign-in screen");

    chat::Client& messaging = chat::Client::shared();
    // Off before the wait: a sign-in during it must not find it still on.
    messaging.setIsAutoLogin(false);
    if (messaging.logout(true).ok())
        fnd::log("退出成功");
}
