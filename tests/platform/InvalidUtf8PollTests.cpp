#include <algorithm>
#include <memory>
#include <string>
#include <vector>
#include <gtest/gtest.h>

#include "Chat/Client.h"
#include "Chat/HttpTransport.h"
#include "Foundation/Log.h"
#include "Foundation/RunLoop.h"
#include "Foundation/Utf8Repair.h"
#include "HttpTestServer.h"
#include "Services/PushChannel.h"
#include "TestFolder.h"

// A poll reply in which one message holds bytes that are not UTF-8: the
// broken bytes are read as U+FFFD, and that message and the others arrive,
// for the chat poll and the push poll alike.
namespace {

constexpr const char* kReplacement = "\xEF\xBF\xBD";
// Bytes that are no UTF-8 in the middle of a text: a stray continuation byte and a cut character.
constexpr const char* kBrokenText = "坏\x80了\xE5\x9D";

// `reply` with the text "BROKEN" in it replaced by kBrokenText (a JSON
// library would not write such bytes).
std::string withBrokenText(const fnd::Value& reply)
{
    std::string text = reply.dump();
    text.replace(text.find("BROKEN"), 6, kBrokenText);
    return text;
}

fnd::Value chatMessage(const std::string& id, const std::string& text)
{
    return fnd::Value{{"id", id}, {"from", "kefu"}, {"to", "alice"}, {"chatType", 0},
                      {"timestamp", 1700000000000}, {"body", {{"type", 1}, {"text", text}}}};
}

} // namespace

TEST(Utf8Repair, ReplacesEachIllFormedPartAsABrowserDoes)
{
    const std::string r = kReplacement;
    struct Case {
        const char* name;
        std::string text;
        std::string repaired;
    };
    const Case cases[] = {
        {"well-formed text", "abc 中文 😀", "abc 中文 😀"},
        {"a stray continuation byte", "a\x80z", "a" + r + "z"},
        {"a character cut short", "a\xE4\xB8z", "a" + r + "z"},
        {"a character cut at the end", "a\xF0\x9F\x98", "a" + r},
        {"an overlong form", "\xC0\xAF", r + r},
        {"an encoded surrogate", "\xED\xA0\x80", r + r + r},
        {"past U+10FFFF", "\xF4\x90\x80\x80", r + r + r + r},
        {"bytes no character begins with", "\xFE\xFF", r + r},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = c.text;
        EXPECT_EQ(fnd::repairUtf8(text), c.text != c.repaired);
        EXPECT_EQ(text, c.repaired);
        EXPECT_TRUE(fnd::parseJSON(fnd::Value(text).dump()).has_value());
    }
}

TEST(InvalidUtf8Poll, TheChatClientStoresEveryMessageOfTheReplyTheBrokenOneRepaired)
{
    HttpTestServer http;
    int polls = 0;
    http.server().Post("/chat/login.json", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(R"({"ok":true,"token":"t"})", "application/json");
    });
    http.server().Post("/chat/poll.json", [&polls](const httplib::Request&, httplib::Response& response) {
        if (++polls > 1)
            return response.set_content(R"({"ok":true,"messages":[]})", "application/json");
        const fnd::Value reply{{"ok", true},
                               {"messages",
                                {{{"seq", 1}, {"message", chatMessage("before", "之前")}},
                                 {{"seq", 2}, {"message", chatMessage("broken", "BROKEN")}},
                                 {{"seq", 3}, {"message", chatMessage("after", "之后")}}}}};
        response.set_content(withBrokenText(reply), "application/json");
    });
    ASSERT_TRUE(http.start());
    TestFolder folder;
    std::vector<std::string> lines;
    fnd::LogCapture capture([&lines](const std::string& line) { lines.push_back(line); });
    chat::Client client(std::make_shared<chat::HttpTransport>(http.url("")));
    ASSERT_TRUE(client.initializeSDKWithOptions("org#app").ok());
    ASSERT_TRUE(client.login("alice", "secret").ok());

    ASSERT_TRUE(fnd::RunLoop::main().runUntil([&client] { return client.message("after").has_value(); }, 10))
        << "the messages of a reply with broken bytes did not arrive";
    EXPECT_TRUE(client.message("before").has_value());
    std::optional<chat::Message> broken = client.message("broken");
    ASSERT_TRUE(broken.has_value());
    EXPECT_EQ(broken->body.text, std::string("坏") + kReplacement + "了" + kReplacement);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.find("U+FFFD") != std::string::npos; }))
        << "the repair was not logged";
}

TEST(InvalidUtf8Poll, ThePushChannelDeliversEveryMessageOfTheReplyTheBrokenOneRepaired)
{
    HttpTestServer http;
    int polls = 0;
    http.server().Post("/push/poll.json", [&polls](const httplib::Request&, httplib::Response& response) {
        if (++polls > 1)
            return response.set_content(R"({"ok":true,"messages":[]})", "application/json");
        const fnd::Value reply{{"ok", true},
                               {"messages",
                                {{{"seq", 1}, {"message", {{"content", "之前"}}}},
                                 {{"seq", 2}, {"message", {{"content", "BROKEN"}}}},
                                 {{"seq", 3}, {"message", {{"content", "之后"}}}}}}};
        response.set_content(withBrokenText(reply), "application/json");
    });
    ASSERT_TRUE(http.start());
    fnd::LogCapture quiet([](const std::string&) {});
    std::vector<fnd::Value> delivered;
    svc::HttpPushChannel channel(http.url(""));
    channel.start("device", [&delivered](const fnd::Value& message) { delivered.push_back(message); });

    ASSERT_TRUE(fnd::RunLoop::main().runUntil([&delivered] { return delivered.size() >= 3; }, 10))
        << "the messages of a reply with broken bytes did not arrive";
    EXPECT_EQ(fnd::displayText(fnd::at(delivered[0], "content")), "之前");
    EXPECT_EQ(fnd::displayText(fnd::at(delivered[1], "content")),
              std::string("坏") + kReplacement + "了" + kReplacement);
    EXPECT_EQ(fnd::displayText(fnd::at(delivered[2], "content")), "之后");
}
