/*
 * Puts HTTP routes in front of one ChatExchange built at install time from the users'
 * "huanxinId"/"huanxinPass", the service account's "service_id" and the scripted partner. Every
 * JSON action goes through action(): the body is parsed, the session is checked where asked, and
 * then the handler runs; every reply, success or error, goes through answer's {"ok": ...}
 * envelope. The exchange is shared by shared_ptr captures, so it lives as long as the server's
 * handlers. poll and test/sent wait through longPoll::holdWhile on the exchange's arrivals signal;
 * upload and file serving deal in raw bytes, not JSON.
 */
#include "ChatService.h"

#include <map>
#include <memory>
#include <string>
#include <httplib.h>

#include "ChatExchange.h"
#include "Engine/LongPoll.h"
#include "ServicePartner.h"

namespace {

constexpr const char* kJson = "application/json; charset=utf-8";

// Any error replaces the whole reply, so an error answer carries only "ok" and "error"; the HTTP
// status stays the default.
void answer(httplib::Response& response, const std::string& error, fnd::Value reply = fnd::Value::object())
{
    if (error.empty()) {
        reply["ok"] = true;
    } else {
        reply = fnd::Value{{"ok", false}, {"error", error}};
    }
    // Compact dump; text that cannot be encoded is replaced rather than making the dump fail.
    response.set_content(reply.dump(-1, ' ', false, fnd::Value::error_handler_t::replace), kJson);
}

using Handler = std::function<void(const fnd::Value& body, httplib::Response& response)>;

// A JSON action: the body must be an object; `needsSession` also checks the
// user's token.
void action(httplib::Server& server, const std::string& name, const std::shared_ptr<ChatExchange>& exchange,
            bool needsSession, Handler handler)
{
    // E.g. name "login" gives "/chat/login.json".
    server.Post("/chat/" + name + ".json", [exchange, needsSession, handler](const httplib::Request& request,
                                                                           httplib::Response& response) {
        std::optional<fnd::Value> body = fnd::parseJSON(request.body);
        // A body that does not parse is handled the same way as one that is not an object.
        if (!body || !fnd::isObject(*body))
            return answer(response, "the request is not a JSON object");
        // A missing username or token reads as empty text and fails the check, since no issued
        // token is empty.
        if (needsSession && !exchange->hasSession(fnd::displayText(fnd::at(*body, "username")),
                                                  fnd::displayText(fnd::at(*body, "token"))))
            return answer(response, "not logged in");
        handler(*body, response);
    });
}

} // namespace

void installChatRoutes(httplib::Server& server, const fnd::Value& users, const fnd::Value& serviceAccount,
                       const std::string& base)
{
    // Users without "huanxinId" are left out; a repeated id keeps the last password.
    std::map<std::string, std::string> passwords;
    for (const fnd::Value& user : users) {
        std::string username = fnd::displayText(fnd::at(user, "huanxinId"));
        if (!username.empty())
            passwords[username] = fnd::displayText(fnd::at(user, "huanxinPass"));
    }
    auto exchange = std::make_shared<ChatExchange>(
        std::move(passwords), fnd::displayText(fnd::at(serviceAccount, "service_id")), makeServicePartner());

    action(server, "login", exchange, false, [exchange](const fnd::Value& body, httplib::Response& response) {
        std::optional<std::string> token = exchange->login(fnd::displayText(fnd::at(body, "username")),
                                                           fnd::displayText(fnd::at(body, "password")));
        if (!token)
            return answer(response, "wrong user name or password");
        answer(response, "", fnd::Value{{"token", *token}});
    });
    // Log-out always succeeds: a session that is gone already is just as ended.
    action(server, "logout", exchange, false, [exchange](const fnd::Value& body, httplib::Response& response) {
        exchange->logout(fnd::displayText(fnd::at(body, "username")), fnd::displayText(fnd::at(body, "token")));
        answer(response, "");
    });
    action(server, "send", exchange, true, [exchange](const fnd::Value& body, httplib::Response& response) {
        const fnd::Value& message = fnd::at(body, "message");
        // Checked before send so an unknown recipient gets its own "no such user" error rather
        // than send's generic refusal.
        if (!exchange->receives(fnd::displayText(fnd::at(message, "to"))))
            return answer(response, "no such user");
        // The sender is the session's user name, already verified above, so the message's "from"
        // must match it.
        std::optional<int64_t> stamp = exchange->send(fnd::displayText(fnd::at(body, "username")), message);
        if (!stamp)
            return answer(response, "the message is not readable or not the sender's");
        answer(response, "", fnd::Value{{"timestamp", *stamp}});
    });
    action(server, "poll", exchange, true, [exchange](const fnd::Value& body, httplib::Response& response) {
        const std::string username = fnd::displayText(fnd::at(body, "username"));
        // "after" is read as a number and truncated toward zero.
        const auto after = static_cast<int64_t>(fnd::doubleValue(fnd::at(body, "after")));
        fnd::Value messages;
        // The predicate is re-run on each wake, so `messages` holds the latest poll; when
        // holdWhile returns true this handler does not answer here.
        if (longPoll::holdWhile(exchange->arrivals(), kPollHoldSeconds, [&] {
                messages = exchange->poll(username, after);
                return messages.empty();
            }))
            return;
        answer(response, "", fnd::Value{{"messages", messages}});
    });
    // Always refused: no chat rooms exist.
    action(server, "leaveChatRoom", exchange, true, [](const fnd::Value&, httplib::Response& response) {
        answer(response, "no such chat room");
    });
    // No session: the sender may be anyone, but the recipient must still be an account.
    action(server, "test/send", exchange, false, [exchange](const fnd::Value& body, httplib::Response& response) {
        const std::string from = fnd::displayText(fnd::at(body, "from"));
        const std::string to = fnd::displayText(fnd::at(body, "to"));
        if (from.empty() || to.empty() || !fnd::isObject(fnd::at(body, "body")))
            return answer(response, "from, to and body are required");
        if (!exchange->receives(to))
            return answer(response, "no such user");
        answer(response, "", fnd::Value{{"id", exchange->sendAs(from, to, fnd::at(body, "body"), fnd::at(body, "ext"))}});
    });
    action(server, "test/sent", exchange, false, [exchange](const fnd::Value& body, httplib::Response& response) {
        // "waitFor": hold the answer (up to a poll's hold) until that many arrived.
        const auto atLeast = static_cast<size_t>(std::max(0L, fnd::intValue(fnd::at(body, "waitFor"))));
        const std::string username = fnd::displayText(fnd::at(body, "username"));
        fnd::Value messages;
        // Same hold as poll, ending when at least `atLeast` messages are kept or the hold passes.
        if (longPoll::holdWhile(exchange->arrivals(), kPollHoldSeconds, [&] {
                messages = exchange->sentTo(username);
                return messages.size() < atLeast;
            }))
            return;
        answer(response, "", fnd::Value{{"messages", messages}});
    });

    server.Post("/chat/upload.json", [exchange, base](const httplib::Request& request, httplib::Response& response) {
        // The body is the picture itself, so the credentials come from the query string.
        if (!exchange->hasSession(request.get_param_value("username"), request.get_param_value("token")))
            return answer(response, "not logged in");
        if (request.body.empty())
            return answer(response, "no picture");
        // The request's Content-Type is stored with the bytes and served back unchanged.
        std::string id = exchange->keepPicture(request.get_param_value("username"),
                                               {request.get_header_value("Content-Type"), request.body});
        // E.g. "<base>/chat/files/p7-0a1b2c3d".
        answer(response, "", fnd::Value{{"url", base + "/chat/files/" + id}});
    });
    // Ids outside the pattern never reach the handler; unknown ids and pictures already dropped
    // get 404.
    server.Get(R"(/chat/files/([\w-]+))", [exchange](const httplib::Request& request, httplib::Response& response) {
        if (std::optional<Upload> picture = exchange->picture(request.matches[1]))
            response.set_content(picture->content, picture->contentType.c_str());
        else
            response.status = 404;
    });
}
