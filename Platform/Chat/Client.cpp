#include "Chat/Client.h"

#include <optional>

#include "Chat/HttpTransport.h"
#include "Chat/Transport.h"
#include "Foundation/Log.h"
#include "Foundation/ProcessReset.h"
#include "Foundation/RunLoop.h"
#include "Foundation/UserDefaults.h"

namespace chat {

namespace {

constexpr const char* kAutoLoginKey = "chat.autoLogin";

Error busy() { return Error{Error::Code::Busy, "another messaging call is still waiting for its answer"}; }

} // namespace

Client& Client::shared()
{
    static Client client;
    // A fresh process's client: no session, key, transport or time-out of a test's.
    [[maybe_unused]] static const bool registered =
        fnd::ProcessReset::add("messaging client", [] { client = Client(); });
    return client;
}

Client::Client(std::shared_ptr<Transport> transport)
    : m_transport(std::move(transport))
{
}

void Client::setTransport(std::shared_ptr<Transport> transport) { m_transport = std::move(transport); }

Transport& Client::transport()
{
    if (!m_transport)
        m_transport = HttpTransport::fromEnvironment();
    return *m_transport;
}

Result Client::initializeSDKWithOptions(const std::string& appKey)
{
    if (appKey.empty())
        return Error{Error::Code::InvalidInput, "the application key is empty"};
    m_appKey = appKey;
    return Result::success();
}

Result Client::login(const std::string& username, const std::string& password)
{
    if (m_waiting)
        return busy();
    if (m_appKey.empty())
        return Error{Error::Code::NotInitialised, "the messaging client is not initialised"};
    if (username.empty() || password.empty())
        return Error{Error::Code::InvalidInput, "user name and password are required"};
    Result result = call("login", fnd::Value{{"appKey", m_appKey}, {"username", username}, {"password", password}});
    if (result.ok()) {
        m_loggedIn = true;
        m_username = username;
    }
    return result;
}

Result Client::logout(bool unbindDeviceToken)
{
    if (m_waiting)
        return busy();
    if (!m_loggedIn)
        return Result::success();
    fnd::Value body{{"appKey", m_appKey}, {"username", m_username}, {"unbindDeviceToken", unbindDeviceToken}};
    m_loggedIn = false;
    m_username.clear();
    return call("logout", body);
}

Result Client::call(const std::string& action, const fnd::Value& body)
{
    // The answer lands in shared state, so one that comes after the time-out
    // (or after this client is gone) changes nothing.
    auto answer = std::make_shared<std::optional<Result>>();
    m_waiting = true;
    transport().send(action, body, m_timeoutSeconds, [answer](Result result) {
        if (!*answer)
            *answer = std::move(result);
    });
    if (!*answer)
        fnd::RunLoop::main().runUntil([&answer] { return answer->has_value(); }, m_timeoutSeconds);
    m_waiting = false;
    if (!*answer) {
        fnd::logf("chat: %s timed out after %g s", action.c_str(), m_timeoutSeconds);
        return Error{Error::Code::TimedOut, "the messaging service did not answer in time"};
    }
    const Result& result = **answer;
    if (!result.ok())
        fnd::logf("chat: %s failed: %s", action.c_str(), result.error().description.c_str());
    return result;
}

bool Client::isAutoLogin() const { return fnd::UserDefaults::standard().boolForKey(kAutoLoginKey); }

void Client::setIsAutoLogin(bool isAutoLogin) { fnd::UserDefaults::standard().setObject(isAutoLogin, kAutoLoginKey); }

} // namespace chat
