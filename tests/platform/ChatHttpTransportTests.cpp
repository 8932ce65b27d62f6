#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>
#include <gtest/gtest.h>
#include <httplib.h>

#include "Chat/HttpTransport.h"
#include "Foundation/Log.h"

namespace {

using Code = chat::Error::Code;

// A messaging service on 127.0.0.1 whose answer each test sets. It records the
// last request, and can hold an answer back until released.
class ScriptedChatServer {
public:
    ScriptedChatServer()
    {
        m_server.Post(R"(/api/chat/(\w+)\.json)", [this](const httplib::Request& request, httplib::Response& response) {
            std::unique_lock lock(m_mutex);
            lastPath = request.path;
            lastBody = request.body;
            m_released.wait(lock, [this] { return !m_holding; });
            response.status = status;
            response.set_content(body, "application/json");
        });
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        // stop() is ignored until the accept loop runs, so wait for it (bounded).
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!m_server.is_running() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
    }
    ~ScriptedChatServer()
    {
        release();
        m_server.stop();
        m_thread.join();
    }

    std::string base() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/api/"; }
    void answer(int newStatus, std::string newBody)
    {
        std::lock_guard lock(m_mutex);
        status = newStatus;
        body = std::move(newBody);
    }
    void hold()
    {
        std::lock_guard lock(m_mutex);
        m_holding = true;
    }
    void release()
    {
        {
            std::lock_guard lock(m_mutex);
            m_holding = false;
        }
        m_released.notify_all();
    }
    std::string recordedPath()
    {
        std::lock_guard lock(m_mutex);
        return lastPath;
    }
    std::string recordedBody()
    {
        std::lock_guard lock(m_mutex);
        return lastBody;
    }

private:
    httplib::Server m_server;
    std::thread m_thread;
    int m_port = 0;
    std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_holding = false;
    int status = 200;
    std::string body = R"({"ok":true})";
    std::string lastPath;
    std::string lastBody;
};

// Sends one action and returns what the transport reported.
chat::Result sendOnce(chat::HttpTransport& transport, const std::string& action, const fnd::Value& body,
                      double timeout = 2)
{
    std::optional<chat::Result> reported;
    transport.send(action, body, timeout, [&reported](chat::Result result) { reported = std::move(result); });
    EXPECT_TRUE(reported.has_value()) << "the HTTP transport answers before send() returns";
    return reported.value_or(chat::Error{Code::InvalidInput, "no answer"});
}

std::optional<Code> codeOf(const chat::Result& result)
{
    return result ? std::optional<Code>(result->code) : std::nullopt;
}

} // namespace

TEST(ChatHttpTransport, PostsTheActionAsJsonUnderTheBasePath)
{
    ScriptedChatServer server;
    chat::HttpTransport transport(server.base());
    fnd::Value body{{"appKey", "org#app"}, {"username", "用户1"}, {"password", "p"}};

    EXPECT_FALSE(sendOnce(transport, "login", body));
    EXPECT_EQ(server.recordedPath(), "/api/chat/login.json");
    EXPECT_EQ(fnd::parseJSON(server.recordedBody()), body);
}

TEST(ChatHttpTransport, ReadsTheServiceAnswer)
{
    ScriptedChatServer server;
    chat::HttpTransport transport(server.base());
    fnd::LogCapture quiet([](const std::string&) { });

    struct Case { const char* name; int status; const char* body; std::optional<Code> code; const char* description; };
    const Case cases[] = {
        {"accepted", 200, R"({"ok":true})", std::nullopt, ""},
        {"refused with a reason", 200, R"({"ok":false,"error":"密码错误"})", Code::Rejected, "密码错误"},
        {"refused without a reason", 200, R"({"ok":false})", Code::Rejected, "refused by the messaging service"},
        {"not JSON", 200, "<html>", Code::BadReply, nullptr},
        {"not an object", 200, "[true]", Code::BadReply, nullptr},
        {"ok is not a bool", 200, R"({"ok":"true"})", Code::BadReply, nullptr},
        {"server error", 500, R"({"ok":true})", Code::BadReply, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.answer(c.status, c.body);
        chat::Result result = sendOnce(transport, "logout", fnd::Value{{"username", "u"}});
        EXPECT_EQ(codeOf(result), c.code);
        if (result && c.description) {
            EXPECT_EQ(result->description, c.description);
        }
    }
}

TEST(ChatHttpTransport, ServerDownIsUnreachable)
{
    int port = 0;
    {
        ScriptedChatServer gone; // a port that was just free and is closed again
        port = std::stoi(gone.base().substr(gone.base().rfind(':') + 1));
    }
    fnd::LogCapture quiet([](const std::string&) { });
    chat::HttpTransport transport("http://127.0.0.1:" + std::to_string(port));
    EXPECT_EQ(codeOf(sendOnce(transport, "login", fnd::Value::object())), Code::Unreachable);
}

TEST(ChatHttpTransport, SilentServerTimesOut)
{
    ScriptedChatServer server;
    server.hold();
    fnd::LogCapture quiet([](const std::string&) { });
    chat::HttpTransport transport(server.base());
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
        EXPECT_EQ(chat::HttpTransport::fromEnvironment()->base(), c.expected);
    }
    set("LANJING_CHAT_BASE", savedChat ? savedChat->c_str() : nullptr);
    set("LANJING_API_BASE", savedApi ? savedApi->c_str() : nullptr);
}
