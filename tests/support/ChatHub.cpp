#include "support/ChatHub.h"

#include "Foundation/RunLoop.h"

namespace {

chat::Error refused(const std::string& why) { return chat::Error{chat::Error::Code::Rejected, why}; }

chat::Error sessionRefused() { return chat::Error{chat::Error::Code::SessionRefused, "not logged in"}; }

} // namespace

void ChatHub::addAccount(const std::string& username, const std::string& password) { m_passwords[username] = password; }

// Every call is recorded, even unreachable ones; an unreachable hub answers at once, without the
// reply delay.
void ChatHub::send(const std::string& action, fnd::Value body, double, Completion done)
{
    m_actions.push_back(action);
    if (!m_reachable) {
        done(chat::Error{chat::Error::Code::Unreachable, "the messaging service cannot be reached"}, {});
        return;
    }
    respond(answer(action, body), std::move(done));
}

void ChatHub::upload(std::string bytes, const std::string&, const fnd::Value& session, double, Completion done)
{
    m_actions.push_back("upload");
    if (!m_reachable) {
        done(chat::Error{chat::Error::Code::Unreachable, "the messaging service cannot be reached"}, {});
        return;
    }
    // Checked in order: reachable, then session, then refusal. The address carries the upload
    // count, so the third upload gets "3.jpg".
    if (!hasSession(session)) {
        respond({sessionRefused(), {}}, std::move(done));
        return;
    }
    if (m_refusesSends) {
        respond({refused("upload refused"), {}}, std::move(done));
        return;
    }
    m_uploads.push_back(std::move(bytes));
    respond({chat::Result::success(),
             fnd::Value{{"ok", true}, {"url", "http://hub.test/pictures/" + std::to_string(m_uploads.size()) + ".jpg"}}},
            std::move(done));
}

void ChatHub::respond(Answer answer, Completion done)
{
    // With no delay the completion runs inside the caller's `send`; otherwise the answer is copied
    // into a task run after `m_replyDelay` seconds.
    if (m_replyDelay <= 0) {
        done(answer.result, answer.reply);
        return;
    }
    fnd::RunLoop::main().after(m_replyDelay, [done = std::move(done), answer] { done(answer.result, answer.reply); });
}

bool ChatHub::hasSession(const fnd::Value& body) const
{
    auto session = m_tokens.find(fnd::displayText(fnd::at(body, "username")));
    // Valid only when a token is stored for the username and equals the one presented.
    return session != m_tokens.end() && session->second == fnd::displayText(fnd::at(body, "token"));
}

ChatHub::Answer ChatHub::answer(const std::string& action, const fnd::Value& body)
{
    std::string username = fnd::displayText(fnd::at(body, "username"));
    if (action == "login") {
        // Counted down before the password check, so even correct credentials fail while the count
        // lasts.
        if (m_logInsToFail > 0) {
            --m_logInsToFail;
            return {chat::Error{chat::Error::Code::BadReply, "the messaging service answered HTTP 500"}, {}};
        }
        auto account = m_passwords.find(username);
        if (account == m_passwords.end() || account->second != fnd::displayText(fnd::at(body, "password")))
            return {refused("wrong user name or password"), {}};
        m_boundDevices.insert(username);
        std::string token = "token-" + username + "-" + std::to_string(m_nextId++);
        // A forgotten session gets a token it can never use: it is returned but not stored, so
        // later sends and polls are refused.
        if (m_sessionsToForget > 0)
            --m_sessionsToForget;
        else
            m_tokens[username] = token;
        return {chat::Result::success(), fnd::Value{{"ok", true}, {"token", token}}};
    }
    if (action == "logout") {
        if (fnd::boolValue(fnd::at(body, "unbindDeviceToken")))
            m_boundDevices.erase(username);
        m_tokens.erase(username);
        return {chat::Result::success(), fnd::Value{{"ok", true}}};
    }
    if (action == "send") {
        if (m_refusesSends)
            return {refused("the message was refused"), {}};
        if (!hasSession(body))
            return {sessionRefused(), {}};
        fnd::Value wire = fnd::at(body, "message");
        const std::string to = fnd::displayText(fnd::at(wire, "to"));
        // Only the first send of an id from a user is stored and queued; a resend after a lost
        // reply is answered without duplicating the message.
        if (m_sentIds.emplace(username, fnd::displayText(fnd::at(wire, "id"))).second) {
            m_received[to].push_back(wire);
            enqueue(to, wire);
            if (to == m_partner && !m_partner.empty())
                answerAsPartner(wire);
        }
        // The reply is lost after the message was stored, as if the connection dropped once the
        // service had taken it.
        if (m_sendRepliesToLose > 0) {
            --m_sendRepliesToLose;
            return {chat::Error{chat::Error::Code::Unreachable, "the connection closed without a reply"}, {}};
        }
        return {chat::Result::success(), fnd::Value{{"ok", true}, {"timestamp", m_now}}};
    }
    if (action == "leaveChatRoom")
        return {refused("no such chat room"), {}};
    return {chat::Error{chat::Error::Code::BadReply, "unknown action " + action}, {}};
}

std::vector<fnd::Value> ChatHub::messagesTo(const std::string& to) const
{
    auto found = m_received.find(to);
    // A copy; empty for a recipient nobody wrote to.
    return found == m_received.end() ? std::vector<fnd::Value>{} : found->second;
}

std::string ChatHub::sendAs(const std::string& from, const std::string& to, const fnd::Value& body,
                            const fnd::Value& ext)
{
    // Shares `m_nextId` with tokens, so every id and token is distinct.
    std::string id = "hub-" + std::to_string(m_nextId++);
    enqueue(to, fnd::Value{{"id", id}, {"from", from}, {"to", to}, {"chatType", 0}, {"timestamp", m_now},
                           {"body", body}, {"ext", ext}});
    return id;
}

void ChatHub::playPartner(const std::string& partner, std::string welcome, std::string echoPrefix)
{
    m_partner = partner;
    m_welcome = std::move(welcome);
    m_echoPrefix = std::move(echoPrefix);
}

void ChatHub::answerAsPartner(const fnd::Value& wire)
{
    const std::string sender = fnd::displayText(fnd::at(wire, "from"));
    const fnd::Value& body = fnd::at(wire, "body");
    // Only bodies of type 1 get an answer.
    if (fnd::intValue(fnd::at(body, "type")) != 1)
        return;
    // The welcome goes once per sender; an echo follows every message of that type.
    if (m_welcomed.insert(sender).second)
        sendAs(m_partner, sender, fnd::Value{{"type", 1}, {"text", m_welcome}});
    sendAs(m_partner, sender, fnd::Value{{"type", 1}, {"text", m_echoPrefix + fnd::displayText(fnd::at(body, "text"))}});
}

void ChatHub::enqueue(const std::string& to, fnd::Value wire)
{
    // Kept even when nobody is receiving; delivered once this user starts receiving.
    m_inboxes[to].push_back(std::move(wire));
    if (to == m_receivingUser)
        flush();
}

void ChatHub::startReceiving(const fnd::Value& session, Delivery deliver, Refusal refused)
{
    ++m_receivingStarts;
    m_receivingUser = fnd::displayText(fnd::at(session, "username"));
    m_receivingSession = session;
    m_deliver = std::move(deliver);
    m_refused = std::move(refused);
    // An unknown session gets its refusal in a later task and nothing is flushed.
    if (!hasSession(session)) {
        // Its first poll is answered "not logged in".
        std::weak_ptr<int> alive = m_alive;
        fnd::RunLoop::main().async([this, alive, refused = m_refused] {
            // Skipped when the hub is gone or `stopReceiving` has cleared `m_refused` in the
            // meantime.
            if (alive.lock() && refused && m_refused)
                refused();
        });
        return;
    }
    flush();
}

void ChatHub::stopReceiving()
{
    // Queued messages stay in the inbox for a later `startReceiving`.
    m_receivingUser.clear();
    m_deliver = nullptr;
    m_refused = nullptr;
}

void ChatHub::forgetSessions()
{
    // Every token goes, so every session becomes invalid and sends are refused until the next
    // login.
    m_tokens.clear();
    std::weak_ptr<int> alive = m_alive;
    fnd::RunLoop::main().async([this, alive, refused = m_refused] {
        if (alive.lock() && refused && m_refused)
            refused();
    });
}

void ChatHub::flush()
{
    std::weak_ptr<int> alive = m_alive;
    // Delivery always happens in a later run-loop task, never inside the call that queued the
    // message.
    fnd::RunLoop::main().async([this, alive] {
        if (!alive.lock() || !m_deliver)
            return;
        // A session the hub forgot receives nothing: its poll is answered "not logged in".
        if (!hasSession(m_receivingSession)) {
            // A copy, so the callback may clear or replace `m_refused` while it runs.
            if (Refusal refused = m_refused)
                refused();
            return;
        }
        // Everything waiting goes out as one batch, in the order it was queued.
        std::vector<fnd::Value>& waiting = m_inboxes[m_receivingUser];
        if (waiting.empty())
            return;
        fnd::Value batch = fnd::Value::array();
        for (fnd::Value& wire : waiting)
            batch.push_back(std::move(wire));
        waiting.clear();
        // A copy, because the callback may call `stopReceiving` or `startReceiving`, which replace
        // `m_deliver`.
        Delivery deliver = m_deliver;
        deliver(std::move(batch));
    });
}
