#include "ChatService.h"

#include <map>
#include <memory>
#include <string>
#include <httplib.h>

namespace {

constexpr const char* kJson = "application/json; charset=utf-8";

void answer(httplib::Response& response, const std::string& error)
{
    fnd::Value reply = error.empty() ? fnd::Value{{"ok", true}} : fnd::Value{{"ok", false}, {"error", error}};
    response.set_content(reply.dump(-1, ' ', false, fnd::Value::error_handler_t::replace), kJson);
}

} // namespace

void installChatRoutes(httplib::Server& server, const fnd::Value& users)
{
    // Read-only after this, so the server's threads share it without a lock.
    auto passwords = std::make_shared<std::map<std::string, std::string>>();
    for (const fnd::Value& user : users) {
        std::string username = fnd::displayText(fnd::at(user, "huanxinId"));
        if (!username.empty())
            (*passwords)[username] = fnd::displayText(fnd::at(user, "huanxinPass"));
    }

    server.Post("/chat/login.json", [passwords](const httplib::Request& request, httplib::Response& response) {
        std::optional<fnd::Value> body = fnd::parseJSON(request.body);
        if (!body || !fnd::isObject(*body))
            return answer(response, "the request is not a JSON object");
        auto account = passwords->find(fnd::displayText(fnd::at(*body, "username")));
        if (account == passwords->end() || account->second != fnd::displayText(fnd::at(*body, "password")))
            return answer(response, "wrong user name or password");
        answer(response, "");
    });

    // No session or device binding outlives the answer here, so log-out only
    // checks that it can read the request.
    server.Post("/chat/logout.json", [](const httplib::Request& request, httplib::Response& response) {
        std::optional<fnd::Value> body = fnd::parseJSON(request.body);
        answer(response, body && fnd::isObject(*body) ? "" : "the request is not a JSON object");
    });
}
