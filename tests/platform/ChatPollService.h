#pragma once
#include <string>
#include "Chat/Client.h"
#include "Foundation/Value.h"
#include "HttpTestServer.h"

// A messaging service for the chat client's poll tests, on `http`: it signs
// anyone in, and the test answers "/chat/poll.json" itself.
inline void acceptChatLogIns(HttpTestServer& http)
{
    http.server().Post("/chat/login.json", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(R"({"ok":true,"token":"t"})", "application/json");
    });
}

// A text message of a poll reply, from "kefu" to "alice".
inline fnd::Value serviceTextMessage(const std::string& id, const std::string& text)
{
    return fnd::Value{{"id", id}, {"from", "kefu"}, {"to", "alice"}, {"chatType", 0},
                      {"timestamp", 1700000000000}, {"body", {{"type", 1}, {"text", text}}}};
}

// Sets `client` up and signs it in as "alice"; false when either fails.
inline bool signInAsAlice(chat::Client& client)
{
    return client.initializeSDKWithOptions("org#app").ok() && client.login("alice", "secret").ok();
}
