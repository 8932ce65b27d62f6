#include <memory>
#include <gtest/gtest.h>

#include "Chat/ChatListener.h"
#include "Chat/Client.h"
#include "Chat/HttpTransport.h"
#include "Foundation/Log.h"
#include "Foundation/RunLoop.h"
#include "Graphics/Image.h"
#include "ServicePartner.h"
#include "StandInFixture.h"
#include "platform/TestFolder.h"
#include "support/ChatResultCode.h"
#include "support/StandInProcess.h"

namespace {

using Code = chat::Error::Code;

} // namespace

// The messaging client over real HTTP against the stand-in's demo accounts.
TEST(StandInChatService, LogsInWithDemoAccountsAndOut)
{
    StandInProcess server;
    ASSERT_TRUE(server.isRunning()) << "standin-server did not start";
    // Discards every log line while it is in scope.
    fnd::LogCapture quiet([](const std::string&) { });

    // An empty expected code means the login must succeed.
    struct Case { const char* name; const char* username; const char* password; std::optional<Code> expected; };
    const Case cases[] = {
        {"demo investor", "lj13800000001", "lanjing0001", std::nullopt},
        {"another user's password", "lj13800000001", "lanjing0002", Code::Rejected},
        {"unknown account", "lj19900000000", "lanjing0000", Code::Rejected},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new client per case, so one case's session cannot leak into the next.
        chat::Client client(std::make_shared<chat::HttpTransport>(server.base()));
        client.setTimeout(5);
        ASSERT_TRUE(client.initializeSDKWithOptions("org#app").ok());

        EXPECT_EQ(codeOf(client.login(c.username, c.password)), c.expected);
        // Logged in exactly when no error code was expected.
        EXPECT_EQ(client.isLoggedIn(), !c.expected);
        if (client.isLoggedIn()) {
            EXPECT_TRUE(client.logout(true).ok());
            EXPECT_FALSE(client.isLoggedIn());
        }
    }
}

namespace {

constexpr const char* kInvestor = "lj13800000001";
constexpr const char* kInvestorPassword = "lanjing0001";
constexpr const char* kService = "lanjing_kefu";

// Records what a messaging client hears.
struct Heard : chat::ChatListener {
    void messagesDidReceive(const chat::MessageBatch& messages) override
    {
        // Appends the batch in arrival order, so received.back() is the newest message.
        received.insert(received.end(), messages->begin(), messages->end());
    }
    std::vector<chat::Message> received;
};

class StandInMessaging : public testing::Test {
protected:
    // The listener is added before any login, so the welcome sent on the first question is heard
    // too. heard is already built here, because the constructor body runs after all members are
    // initialized.
    StandInMessaging()
    {
        client.setTimeout(5);
        EXPECT_TRUE(client.initializeSDKWithOptions("org#app").ok());
        client.addListener(heard);
    }
    // Turns the run loop until `count` messages arrived or `seconds` passed.
    bool waitForMessages(size_t count, double seconds)
    {
        return fnd::RunLoop::main().runUntil([&] { return heard->received.size() >= count; }, seconds);
    }

    StandInProcess server;
    TestFolder folder;
    // server is declared first and so is constructed first, which lets the client be aimed at its
    // base address.
    chat::Client client{std::make_shared<chat::HttpTransport>(server.base())};
    std::shared_ptr<Heard> heard = std::make_shared<Heard>();
    fnd::LogCapture quiet{[](const std::string&) { }};
};

} // namespace

// The scripted customer service welcomes a sender once and answers each
// question like a service desk, by the topic it asks about; the long poll
// brings the answers as they arrive, not when the poll's 10 s hold runs out.
TEST_F(StandInMessaging, ServiceWelcomesOnceThenAnswersByTopicAndTheAnswersArriveBeforeThePollsHoldEnds)
{
    ASSERT_TRUE(server.isRunning());
    ASSERT_TRUE(client.login(kInvestor, kInvestorPassword).ok());
    struct Case { const char* name; const char* question; const char* answer; };
    const Case cases[] = {
        {"roadshow", "请问路演日什么时候开始", kServiceOnRoadshows},
        {"roadshow named with a project", "我的项目能参加路演吗", kServiceOnRoadshows},
        {"meetings", "怎么和项目方约见面聊？", kServiceOnMeetings},
        {"preferences", "投资偏好在哪里改", kServiceOnPreferences},
        {"account", "换了手机号，账号怎么办", kServiceOnAccounts},
        {"projects", "您好 项目A", kServiceOnProjects},
        {"anything else", "你们周末上班吗", kServiceLater},
    };
    // The welcome arrives along with the first answer. After question n the count is n + 1, and
    // ++expected keeps that total.
    size_t expected = 1; // the welcome
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        client.sendMessage(client.makeMessage(kService, chat::ConversationType::Chat,
                                              chat::MessageBody::makeText(c.question)));
        // Waiting 5 s, half the poll's 10 s hold, only succeeds if answers are brought as they
        // arrive.
        ASSERT_TRUE(waitForMessages(++expected, 5));
        ASSERT_EQ(heard->received.size(), expected);
        const chat::Message& answer = heard->received.back();
        EXPECT_EQ(answer.from, kService);
        EXPECT_EQ(answer.body.text, c.answer);
    }
    EXPECT_EQ(heard->received[0].body.text, kServiceWelcome);

    const fnd::Value sent = postJson(server, "/chat/test/sent.json", {{"username", kService}});
    // The service account's log holds exactly the questions, one per case, the first question
    // first.
    ASSERT_EQ(fnd::at(sent, "messages").size(), std::size(cases));
    const fnd::Value& first = fnd::at(fnd::at(sent, "messages"), size_t{0});
    EXPECT_EQ(fnd::displayText(fnd::at(first, "body", "text")), cases[0].question);
    EXPECT_TRUE(client.logout(true).ok());
}

TEST_F(StandInMessaging, MessagesSentWhileAwayArriveAtTheNextLogIn)
{
    ASSERT_TRUE(server.isRunning());
    // Type 6, with a url and a name, is sent before the investor logs in and must arrive as a File
    // body named after "name".
    const fnd::Value sent = postJson(server, "/chat/test/send.json",
                                 {{"from", kService}, {"to", kInvestor}, {"body", {{"type", 6}, {"url", "u"}, {"name", "计划书.pdf"}}}});
    ASSERT_TRUE(fnd::boolValue(fnd::at(sent, "ok"))) << sent.dump();
    ASSERT_TRUE(client.login(kInvestor, kInvestorPassword).ok());
    ASSERT_TRUE(waitForMessages(1, 5));
    EXPECT_EQ(heard->received[0].body.type, chat::BodyType::File);
    EXPECT_EQ(heard->received[0].body.displayName, "计划书.pdf");
    // Delivered once: a relaunch's first poll does not bring it again.
    EXPECT_TRUE(client.logout(false).ok());
    ASSERT_TRUE(client.login(kInvestor, kInvestorPassword).ok());
    // This send brings the welcome and an answer, so exactly three heard means the file was not
    // delivered a second time.
    client.sendMessage(client.makeMessage(kService, chat::ConversationType::Chat, chat::MessageBody::makeText("x")));
    ASSERT_TRUE(waitForMessages(3, 5));
    EXPECT_EQ(heard->received.size(), 3u);
}

TEST_F(StandInMessaging, PictureIsUploadedAndServedAtItsAddress)
{
    ASSERT_TRUE(server.isRunning());
    ASSERT_TRUE(client.login(kInvestor, kInvestorPassword).ok());
    // A small solid 20 by 10 image. imageBody may give no body, so the result is checked before
    // use.
    std::optional<chat::MessageBody> body = client.imageBody(*gfx::Image::solid({20, 10}, 0xff00aa00));
    ASSERT_TRUE(body.has_value());
    chat::Message sent = client.sendMessage(client.makeMessage(kService, chat::ConversationType::Chat, *body));
    // The message is looked up and dereferenced on every turn, so it must already be stored once
    // sendMessage returns.
    ASSERT_TRUE(fnd::RunLoop::main().runUntil(
        [&] { return client.message(sent.messageId)->status == chat::MessageStatus::Delivered; }, 5));
    const std::string url = client.message(sent.messageId)->body.remoteURL;
    ASSERT_EQ(url.rfind(server.base() + "/chat/files/", 0), 0u) << url;
    httplib::Client http(server.base());
    auto picture = http.Get(url.substr(server.base().size()));
    ASSERT_TRUE(picture);
    // Decoding to an image shows the served bytes are a picture, not an error page.
    EXPECT_NE(gfx::Image::decode(picture->body), nullptr);
}

TEST_F(StandInMessaging, ActionsWithoutASessionAreRefused)
{
    ASSERT_TRUE(server.isRunning());
    // The token was never issued by a login, so the send is refused with "not logged in".
    const fnd::Value reply = postJson(server, "/chat/send.json",
                                  {{"username", kInvestor}, {"token", "guess"}, {"message", {{"from", kInvestor}}}});
    EXPECT_FALSE(fnd::boolValue(fnd::at(reply, "ok")));
    EXPECT_EQ(fnd::displayText(fnd::at(reply, "error")), "not logged in");
}
