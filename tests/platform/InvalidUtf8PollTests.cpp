/*
 * Checks that ill-formed UTF-8 and escapes of lone surrogates are turned into U+FFFD. The two
 * repair functions are tested directly on small cases. The repair is then tested end to end
 * through a local HTTP server whose first poll reply carries three messages, the middle one
 * broken. Each breakage is spliced into the reply after it has been serialised. The chat client
 * and the push channel are then run on the main run loop until the last message arrives, and all
 * three messages are checked.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>
#include <gtest/gtest.h>

#include "ChatPollService.h"
#include "Chat/Client.h"
#include "Chat/HttpTransport.h"
#include "Foundation/Log.h"
#include "Foundation/RunLoop.h"
#include "Foundation/Utf8Repair.h"
#include "Services/PushChannel.h"
#include "TestFolder.h"

// A poll reply in which one message holds bytes that are not UTF-8, or
// escapes of lone surrogates: what is broken is read as U+FFFD, and that
// message and the others arrive, for the chat poll and the push poll alike.
namespace {

// The UTF-8 bytes of U+FFFD; every ill-formed part in the expected texts becomes one copy of it.
constexpr const char* kReplacement = "\xEF\xBF\xBD";

// How a text of a reply is broken, twice in the middle of the text.
struct Breakage {
    const char* name;
    const char* text;
};
// Both poll tests compare each entry against one expected string, so every text here must repair
// to 坏, U+FFFD, 了, U+FFFD.
const Breakage kBreakages[] = {
    {"a stray continuation byte and a cut character", "坏\x80了\xE5\x9D"},
    {"a high surrogate alone and a low one alone", "坏\\ud800了\\uDC01"},
};

// `reply` with the text "BROKEN" in it replaced by `broken` (a JSON library
// would write neither form).
std::string withBrokenText(const fnd::Value& reply, const char* broken)
{
    // Only the first "BROKEN" is replaced; if the dump held none, find would return npos and
    // replace would throw std::out_of_range.
    std::string text = reply.dump();
    text.replace(text.find("BROKEN"), 6, broken);
    return text;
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
    // A run of bytes that could still begin a valid character is replaced once as a whole, and any
    // other byte is replaced on its own. F0 9F 98 is such a start cut off, so it gives one U+FFFD.
    // C0 starts no character, so C0 AF gives two. ED allows only 80 to 9F next, so ED A0 80 gives
    // three. F4 allows only 80 to 8F next, so F4 90 80 80 gives four.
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
        // repairUtf8 works in place and reports whether it changed anything, so well-formed text
        // must come back unchanged with false.
        EXPECT_EQ(fnd::repairUtf8(text), c.text != c.repaired);
        EXPECT_EQ(text, c.repaired);
        // Wrapping the repaired text in a JSON string, dumping it and parsing it back must
        // succeed, which shows the output is usable by the JSON layer.
        EXPECT_TRUE(fnd::parseJSON(fnd::Value(text).dump()).has_value());
    }
}

// Escapes of surrogates that are no pair become "\ufffd", in place; pairs,
// other escapes and an escaped backslash before a "u" stay as they are.
TEST(Utf8Repair, ReplacesTheEscapesOfLoneSurrogates)
{
    struct Case {
        const char* name;
        std::string json;
        std::string repaired;
    };
    // In the two-high-halves case the first high half is followed by another high half, so only it
    // is replaced and the second still pairs with the low half. The escaped-backslash case shows a
    // double backslash is consumed as a pair, so the "u" after it starts no escape.
    const Case cases[] = {
        {"a pair", R"(["\ud83d\ude00"])", R"(["\ud83d\ude00"])"},
        {"a high half alone", R"(["a\ud800b"])", R"(["a\ufffdb"])"},
        {"a high half at the end", R"(["a\uD800"])", R"(["a\ufffd"])"},
        {"a low half alone", R"(["\udc00"])", R"(["\ufffd"])"},
        {"the halves the wrong way round", R"(["\ude00\ud83d"])", R"(["\ufffd\ufffd"])"},
        {"a high half before another escape", R"(["\ud800\u4e2d"])", R"(["\ufffd\u4e2d"])"},
        {"two high halves, then a low one", R"(["\ud800\ud83d\ude00"])", R"(["\ufffd\ud83d\ude00"])"},
        {"an escaped backslash before u", R"(["\\ud800"])", R"(["\\ud800"])"},
        {"a backslash at the very end", "[\"\\", "[\"\\"},
        {"a cut escape", R"(["\ud8)", R"(["\ud8)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string json = c.json;
        EXPECT_EQ(fnd::repairSurrogateEscapes(json), c.json != c.repaired);
        EXPECT_EQ(json, c.repaired);
        // Cases cut off mid-string are not complete JSON, so for them the test only checks that
        // nothing was read past the end or altered.
        if (c.json.back() == ']') {
            EXPECT_TRUE(fnd::parseJSON(json).has_value());
        }
    }
}

namespace {

void chatClientStoresEveryMessage(const Breakage& breakage)
{
    HttpTestServer http;
    int polls = 0;
    acceptChatLogIns(http);
    // The first poll gets the three messages and every later poll gets none, so the client keeps
    // polling without adding anything.
    http.server().Post("/chat/poll.json", [&polls, &breakage](const httplib::Request&, httplib::Response& response) {
        if (++polls > 1)
            return response.set_content(R"({"ok":true,"messages":[]})", "application/json");
        const fnd::Value reply{{"ok", true},
                               {"messages",
                                {{{"seq", 1}, {"message", serviceTextMessage("before", "之前")}},
                                 {{"seq", 2}, {"message", serviceTextMessage("broken", "BROKEN")}},
                                 {{"seq", 3}, {"message", serviceTextMessage("after", "之后")}}}}};
        response.set_content(withBrokenText(reply, breakage.text), "application/json");
    });
    ASSERT_TRUE(http.start());
    TestFolder folder;
    std::vector<std::string> lines;
    // Every log line is kept so the test can look for the note the repair writes.
    fnd::LogCapture capture([&lines](const std::string& line) { lines.push_back(line); });
    chat::Client client(std::make_shared<chat::HttpTransport>(http.url("")));
    ASSERT_TRUE(signInAsAlice(client));

    // Waits, with a limit of 10, for the message with seq 3. The broken message comes before it in
    // the reply, so its arrival shows the broken message did not stop the rest of the reply.
    ASSERT_TRUE(fnd::RunLoop::main().runUntil([&client] { return client.message("after").has_value(); }, 10))
        << "the messages of a reply with broken bytes did not arrive";
    EXPECT_TRUE(client.message("before").has_value());
    std::optional<chat::Message> broken = client.message("broken");
    ASSERT_TRUE(broken.has_value());
    EXPECT_EQ(broken->body.text, std::string("坏") + kReplacement + "了" + kReplacement);
    // Any log line naming U+FFFD counts; the wording around it is not checked.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.find("U+FFFD") != std::string::npos; }))
        << "the repair was not logged";
}

void pushChannelDeliversEveryMessage(const Breakage& breakage)
{
    HttpTestServer http;
    int polls = 0;
    http.server().Post("/push/poll.json", [&polls, &breakage](const httplib::Request&, httplib::Response& response) {
        if (++polls > 1)
            return response.set_content(R"({"ok":true,"messages":[]})", "application/json");
        const fnd::Value reply{{"ok", true},
                               {"messages",
                                {{{"seq", 1}, {"message", {{"content", "之前"}}}},
                                 {{"seq", 2}, {"message", {{"content", "BROKEN"}}}},
                                 {{"seq", 3}, {"message", {{"content", "之后"}}}}}}};
        response.set_content(withBrokenText(reply, breakage.text), "application/json");
    });
    ASSERT_TRUE(http.start());
    // Log lines are discarded here; unlike the chat test, this one does not check the log.
    fnd::LogCapture quiet([](const std::string&) {});
    std::vector<fnd::Value> delivered;
    svc::HttpPushChannel channel(http.url(""));
    channel.start("device", [&delivered](const fnd::Value& message) { delivered.push_back(message); });

    // Waiting for three deliveries and then reading indexes 0 to 2 also checks the order in which
    // the messages were handed on.
    ASSERT_TRUE(fnd::RunLoop::main().runUntil([&delivered] { return delivered.size() >= 3; }, 10))
        << "the messages of a reply with broken bytes did not arrive";
    EXPECT_EQ(fnd::displayText(fnd::at(delivered[0], "content")), "之前");
    EXPECT_EQ(fnd::displayText(fnd::at(delivered[1], "content")),
              std::string("坏") + kReplacement + "了" + kReplacement);
    EXPECT_EQ(fnd::displayText(fnd::at(delivered[2], "content")), "之后");
}

} // namespace

TEST(InvalidUtf8Poll, TheChatClientStoresEveryMessageOfTheReplyTheBrokenOneRepaired)
{
    // Each breakage gets a fresh server and client, and SCOPED_TRACE names it in any failure.
    for (const Breakage& breakage : kBreakages) {
        SCOPED_TRACE(breakage.name);
        chatClientStoresEveryMessage(breakage);
    }
}

TEST(InvalidUtf8Poll, ThePushChannelDeliversEveryMessageOfTheReplyTheBrokenOneRepaired)
{
    for (const Breakage& breakage : kBreakages) {
        SCOPED_TRACE(breakage.name);
        pushChannelDeliversEveryMessage(breakage);
    }
}
