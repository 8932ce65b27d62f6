/*
 * Prepares an application launch under the test host, with a scripted messaging hub and an
 * up-to-date version check. The constructor points the shared chat client at the hub and scripts
 * the version reply. The destructor logs out and detaches the transport, so later tests do not
 * share it. storeUser() stores a user whose messaging credentials the hub knows, and leaveGuide()
 * sets the LOADIMAGE default.
 */
#include "support/LaunchHost.h"

#include "Chat/Client.h"
#include "Core/AppDelegate.h"
#include "Core/ZVUser.h"
#include "Core/personLog.h"
#include "Foundation/UserDefaults.h"
#include "support/ChatHub.h"
#include "support/RequestDecoder.h"
#include "support/ScriptedTransport.h"

namespace {

constexpr const char* kUpToDate = R"({"retCode":1,"msg":"成功","data":{"updateType":0,"message":"当前已是最新版本","newVersion":"1.0.0","updateVersionUrl":"http://127.0.0.1/update"}})";

} // namespace

LaunchHost::LaunchHost() : m_hub(std::make_shared<ChatHub>())
{
    chat::Client::shared().setTransport(m_hub);
    m_host.transport().on(actionIs("/user/checkAppVersion.json"), ScriptedTransport::reply(kUpToDate));
}

LaunchHost::~LaunchHost()
{
    chat::Client& messaging = chat::Client::shared();
    messaging.logout(false);
    messaging.setTransport(nullptr);
}

void LaunchHost::launch()
{
    m_host.launch([] { return AppDelegate::create(); });
}

void LaunchHost::storeUser(int32_t roleId, const std::string& account)
{
    personLog user;
    user.uid = "u" + account;
    user.account = account;
    user.roleId = roleId;
    user.checkStatus = 2;
    user.nickname = "测试用户";
    user.huanxinId = "lj" + account;
    user.huanxinPass = "secret" + account;
    // Registered with the same id and password as the stored user, so the stored credentials match
    // an account in the hub.
    m_hub->addAccount(user.huanxinId, user.huanxinPass);
    ZVUser::storePersonDetail(user);
}

void LaunchHost::leaveGuide()
{
    fnd::UserDefaults::standard().setObject("YES", "LOADIMAGE");
}
