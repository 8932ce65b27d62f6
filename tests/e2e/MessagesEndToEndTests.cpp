#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <gtest/gtest.h>
#include <httplib.h>

#include "ServicePartner.h"
#include "e2e/HeadlessTourTest.h"
#include "platform/TestFolder.h"

// The real headless application against a fresh standin-server: the project
// side signs in, opens the customer-service chat from its messages tab and
// sends a text; the stand-in's service receives it and answers, and the
// answer reaches the application as it arrives. Then the service writes
// while the application is closed, and at the relaunch the messages tab
// lists the conversation with that latest message and one unread.
class MessagesEndToEnd : public HeadlessTourTest {
protected:
    fnd::Value post(const std::string& path, const fnd::Value& body)
    {
        httplib::Client http(server.base());
        auto result = http.Post(path, body.dump(), "application/json");
        return result ? fnd::parseJSON(result->body).value_or(fnd::Value()) : fnd::Value();
    }
};

TEST_F(MessagesEndToEnd, ServiceAnswersAsItArrivesAndTheConversationOutlivesARelaunch)
{
    TestFolder home;
    std::string log;
    const std::string chat = firstSignInTour("13800000002") +
                             "tap 消息\n"
                             "tap-name kefu\n"
                             "expect-text 岚鲸小秘书\n"
                             "type inputTextView 请问路演日什么时候开始\n"
                             "return inputTextView\n"
                             "expect-text " + std::string(kServiceOnRoadshows) + "\n"
                             "tap-name naviBack\n"
                             "expect-text 系统消息\n";
    ASSERT_EQ(play(home.path(), chat, log), 0) << log;

    const fnd::Value received = post("/chat/test/sent.json", {{"username", "lanjing_kefu"}});
    ASSERT_EQ(fnd::at(received, "messages").size(), 1u) << received.dump();
    const fnd::Value& text = fnd::at(fnd::at(received, "messages"), size_t{0});
    EXPECT_EQ(fnd::displayText(fnd::at(text, "body", "text")), "请问路演日什么时候开始");
    EXPECT_EQ(fnd::displayText(fnd::at(text, "from")), "lj13800000002");

    // Every delivery of the service's answers came as it arrived, well before
    // a poll's 10 s hold would have ended.
    const std::regex arrival(R"(chat: \d+ message\(s\) arrived, the newest (-?\d+) ms after)");
    size_t deliveries = 0;
    for (std::sregex_iterator match(log.begin(), log.end(), arrival), end; match != end; ++match) {
        ++deliveries;
        EXPECT_LT(std::stol((*match)[1]), 5000) << match->str();
    }
    EXPECT_GE(deliveries, 1u) << log;

    const fnd::Value sent = post("/chat/test/send.json", {{"from", "lanjing_kefu"},
                                                           {"to", "lj13800000002"},
                                                           {"body", {{"type", 1}, {"text", "路演日在下周六上午九点"}}}});
    ASSERT_TRUE(fnd::boolValue(fnd::at(sent, "ok"))) << sent.dump();

    // The tab lists what the store holds when it comes on screen; the waiting
    // message arrives just after the launch's log-in.
    const std::string relaunch = "expect-text 我的\n"
                                 "wait 1\n"
                                 "tap 消息\n"
                                 "expect-text 路演日在下周六上午九点\n"
                                 "expect-text 岚鲸小秘书\n"
                                 "expect-text 1\n";
    ASSERT_EQ(play(home.path(), relaunch, log), 0) << log;
}

// A custom message from the push service shows as the application's alert
// while the user is in the application: here the test sends it once the
// running application has written to the service.
TEST_F(MessagesEndToEnd, PushedCustomMessageShowsItsAlertInTheRunningApplication)
{
    TestFolder home;
    std::string log;
    const std::string tour = firstSignInTour("13800000002") +
                             "tap 消息\n"
                             "tap-name kefu\n"
                             "type inputTextView 在吗\n"
                             "return inputTextView\n"
                             "expect-text 会议提醒\n"
                             "expect-text 您有一场会议将在明天上午开始\n"
                             "alert-press 确定\n"
                             "expect-no-text 会议提醒\n";
    const RunningTour running = startHeadlessTour(home.path(), server.base(), tour);
    // Each ask holds up to a poll's length; a loaded machine may need a few.
    fnd::Value written;
    for (int ask = 0; ask < 6 && fnd::at(written, "messages").empty(); ++ask)
        written = post("/chat/test/sent.json", {{"username", "lanjing_kefu"}, {"waitFor", 1}});
    EXPECT_EQ(fnd::at(written, "messages").size(), 1u) << written.dump();
    // The push channel binds the alias on its own after sign-in, which on a
    // loaded machine may come after the chat message: a message for an alias
    // no device holds yet waits for the first device that takes it.
    const fnd::Value pushed = post("/push/test/send.json",
                                   {{"alias", "a_u2001"}, {"title", "会议提醒"}, {"content", "您有一场会议将在明天上午开始"}});
    EXPECT_TRUE(fnd::boolValue(fnd::at(pushed, "ok"))) << pushed.dump();
    ASSERT_EQ(finishHeadlessTour(running, log), 0) << log;
}
