/*
 * Tests the HTTP transport against a local scripted server. Each test builds a ScriptedChatServer,
 * sets the status and body it replies with, points a transport at its base URL and sends one
 * action through sendOnce, which turns the main run loop until the completion reports. The server
 * records the path, body and content type of the last request under its mutex, because the handler
 * runs on the server's thread while the test reads on the main one. Other tests use a refused URL,
 * a listener that never answers, and the environment variables that choose the base.
 */
#include <cstdlib>
#include <memory>
#include <mutex>
#include <gtest/gtest.h>

#include "Chat/HttpTransport.h"
#include "Foundation/Log.h"
#include "Foundation/RunLoop.h"
#include "HttpTestServer.h"
#include "support/ChatResultCode.h"

namespace {

using Code = chat::Error::Code;

// A messaging service on 127.0.0.1 whose answer each test sets. It records the
// last request.
class ScriptedChatServer {
public:
    ScriptedChatServer()
    {
        // The pattern takes one word-character action, so "login" posted under the base "/api/"
        // arrives as "/api/chat/login.json"; other paths get no handler.
        m_http.server().Post(R"(/api/chat/(\w+)\.json)", [this](const httplib::Request& request,
                                                                   httplib::Response& response) {
            std::lock_guard lock(m_mutex);
            m_lastPath = request.path;
            m_lastBody = request.body;
            m_lastContentType = request.get_header_value("Content-Type");
            // Status and body are whatever answer() last set, 200 and {"ok":true} until then.
            response.status = m_status;
            response.set_content(m_body, "application/json");
        });
        EXPECT_TRUE(m_http.start());
    }

    std::string base() const { return m_http.url("/api/"); }
    void answer(int status, std::string body)
    {
        std::lock_guard lock(m_mutex);
        m_status = status;
        m_body = std::move(body);
    }
    std::string recordedPath()
    {
        std::lock_guard lock(m_mutex);
        return m_lastPath;
    }
    std::string recordedBody()
    {
        std::lock_guard lock(m_mutex);
        return m_lastBody;
    }
    std::string recordedContentType()
    {
        std::lock_guard lock(m_mutex);
        return m_lastContentType;
    }

private:
    std::mutex m_mutex;
    int m_status = 200;
    std::string m_body = R"({"ok":true})";
    std::string m_lastPath;
    std::string m_lastBody;
    std::string m_lastContentType;
    // Last, so that it stops serving before the state its handler uses goes.
    HttpTestServer m_http;
};

// Sends one action and turns the run loop until the transport reports.
chat::Result sendOnce(chat::HttpTransport& transport, const std::string& action, const fnd::Value& body,
                      double timeout = 5)
{
    // The result lives in a shared_ptr that the completion captures by value, so the completion
    // stays valid even if it runs after sendOnce has returned.
    auto reported = std::make_shared<std::optional<chat::Result>>();
    transport.send(action, body, timeout,
                   [reported](const chat::Result& result, const fnd::Value&) { *reported = result; });
    // Reporting inside send() would make runUntil return at once and hide an answer that never
    // goes through the run loop.
    EXPECT_FALSE(reported->has_value()) << "the HTTP transport answers from the run loop, never inside send()";
    // The wait is bounded by timeout plus five seconds, so the transport's own time-out can fire
    // and report first; with the default of 5 that is 10 seconds.
    fnd::RunLoop::main().runUntil([&reported] { return reported->has_value(); }, timeout + 5);
    EXPECT_TRUE(reported->has_value()) << "no answer within the time-out";
    // When nothing was reported, an InvalidInput error named "no answer" is returned, so the
    // case's own expectation fails as well.
    return reported->value_or(chat::Error{Code::InvalidInput, "no answer"});
}

} // namespace

TEST(ChatHttpTransport, PostsTheActionAsJsonUnderTheBasePath)
{
    ScriptedChatServer server;
    chat::HttpTransport transport(server.base());
    fnd::Value body{{"appKey", "org#app"}, {"username", "用户1"}, {"password", "p"}};

    EXPECT_TRUE(sendOnce(transport, "login", body).ok());
    EXPECT_EQ(server.recordedPath(), "/api/chat/login.json");
    EXPECT_EQ(fnd::parseJSON(server.recordedBody()), body);
    // rfind at position 0 is a prefix test, so "application/json; charset=utf-8" also passes.
    EXPECT_EQ(server.recordedContentType().rfind("application/json", 0), 0u) << server.recordedContentType();
}

TEST(ChatHttpTransport, ReadsTheServiceAnswer)
{
    ScriptedChatServer server;
    chat::HttpTransport transport(server.base());
    fnd::LogCapture quiet([](const std::string&) { });

    struct Case { const char* name; int status; const char* body; std::optional<Code> code; const char* description; };
    // The 500 case carries an accepting body, so the status alone must make it BadReply; an "ok"
    // given as the string "true" is not taken as a bool either.
    const Case cases[] = {
        {"accepted", 200, R"({"ok":true})", std::nullopt, ""},
        {"refused with a reason", 200, R"({"ok":false,"error":"密码错误"})", Code::Rejected, "密码错误"},
        {"refused without a reason", 200, R"({"ok":false})", Code::Rejected, "refused by the messaging service"},
        {"not JSON", 200, "<html>", Code::BadReply, nullptr},
        {"empty", 200, "", Code::BadReply, nullptr},
        {"not an object", 200, "[true]", Code::BadReply, nullptr},
        {"ok is not a bool", 200, R"({"ok":"true"})", Code::BadReply, nullptr},
        {"server error", 500, R"({"ok":true})", Code::BadReply, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.answer(c.status, c.body);
        chat::Result result = sendOnce(transport, "logout", fnd::Value{{"username", "u"}});
        EXPECT_EQ(codeOf(result), c.code);
        // The description is compared only for failures whose case gives one; a null description
        // leaves the BadReply wording unchecked.
        if (!result.ok() && c.description) {
            EXPECT_EQ(result.error().description, c.description);
        }
    }
}

TEST(ChatHttpTransport, ServerDownIsUnreachable)
{
    fnd::LogCapture quiet([](const std::string&) { });
    chat::HttpTransport transport(refusedUrl(""));
    EXPECT_EQ(codeOf(sendOnce(transport, "login", fnd::Value::object())), Code::Unreachable);
}

// A service that takes the connection and never answers.
TEST(ChatHttpTransport, SilentServerTimesOut)
{
    SilentListener silent;
    ASSERT_NE(silent.port(), 0);
    fnd::LogCapture quiet([](const std::string&) { });
    chat::HttpTransport transport(silent.url(""));
    // A 0.2-second time-out keeps the test short; sendOnce then waits at most 5.2 seconds for the
    // report.
    EXPECT_EQ(codeOf(sendOnce(transport, "login", fnd::Value::object(), 0.2)), Code::TimedOut);
}

TEST(ChatHttpTransport, BaseComesFromTheEnvironment)
{
    struct Case { const char* name; const char* chatBase; const char* apiBase; std::string expected; };
    const Case cases[] = {
        {"messaging base wins", "http://chat.test:1", "http://api.test:2", "http://chat.test:1"},
        {"API base otherwise", nullptr, "http://api.test:2", "http://api.test:2"},
        {"empty counts as unset", "", "http://api.test:2", "http://api.test:2"},
    };
    // Keeps each variable's value, or nullopt when unset, so that the cases' changes can be undone
    // after the loop.
    auto saved = [](const char* name) {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
    const std::optional<std::string> savedChat = saved("LANJING_CHAT_BASE");
    const std::optional<std::string> savedApi = saved("LANJING_API_BASE");
    auto set = [](const char* name, const char* value) {
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set("LANJING_CHAT_BASE", c.chatBase);
        set("LANJING_API_BASE", c.apiBase);
        // fromEnvironment is called anew for each case, so each one reads that case's variables: a
        // non-empty messaging base wins, and an empty one falls back to the API base.
        EXPECT_EQ(chat::HttpTransport::fromEnvironment()->base(), c.expected);
    }
    set("LANJING_CHAT_BASE", savedChat ? savedChat->c_str() : nullptr);
    set("LANJING_API_BASE", savedApi ? savedApi->c_str() : nullptr);
}
