#include "support/ChatHub.h"

#include "Foundation/RunLoop.h"

void ChatHub::addAccount(const std::string& username, const std::string& password) { m_passwords[username] = password; }

void ChatHub::send(const std::string& action, const fnd::Value& body, double, Completion done)
{
    m_actions.push_back(action);
    if (!m_reachable) {
        done(chat::Error{chat::Error::Code::Unreachable, "the messaging service cannot be reached"});
        return;
    }
    chat::Result result = answer(action, body);
    if (m_replyDelay <= 0) {
        done(std::move(result));
        return;
    }
    fnd::RunLoop::main().after(m_replyDelay, [done = std::move(done), result] { done(result); });
}

chat::Result ChatHub::answer(const std::string& action, const fnd::Value& body)
{
    std::string username = fnd::displayText(fnd::at(body, "username"));
    if (action == "login") {
        auto account = m_passwords.find(username);
        if (account == m_passwords.end() || account->second != fnd::displayText(fnd::at(body, "password")))
            return chat::Error{chat::Error::Code::Rejected, "wrong user name or password"};
        m_boundDevices.insert(username);
        return chat::Result::success();
    }
    if (action == "logout") {
        if (fnd::boolValue(fnd::at(body, "unbindDeviceToken")))
            m_boundDevices.erase(username);
        return chat::Result::success();
    }
    return chat::Error{chat::Error::Code::BadReply, "unknown action " + action};
}
