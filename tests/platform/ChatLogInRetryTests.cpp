#include <algorithm>
#include <memory>
#include <string>
#include <vector>
#include <gtest/gtest.h>

#include "Chat/Store.h"
#include "ChatRelaunchTest.h"
#include "Foundation/Paths.h"
#include "support/ChatResultCode.h"
#include "support/FullDisk.h"

// A log-in the messaging service does not answer (an HTTP 500, no
// connection, the time-out) is tried again by the client itself after
// growing pauses, as a refused session's renewal is; what the person types
// meanwhile is kept as failed and goes, in order and once, when a log-in
// works. A log-in that works but whose session the service refuses at once
// counts as failed too, so a half-working service is not asked again and again.
namespace {

using chat::Message;
using chat::MessageStatus;
using Code = chat::Error::Code;

class ChatLogInRetryTest : public ChatRelaunchTest {};

} // namespace

// The log-in at sign-in (an empty store) or at a relaunch (history kept)
// fails three times. The client tries again after 2, 4 and 8 seconds, not
// before; the texts typed meanwhile show failed, are kept with the history,
// and go once the fourth log-in works: once each, in the order typed. The
// partner's answers then arrive.
TEST_F(ChatLogInRetryTest, AFailedLogInIsTriedAgainAndWhatWasTypedMeanwhileGoesInOrderOnce)
{
    struct Case {
        const char* name;
        const char* account;
        bool withHistory;
    };
    for (const Case c : {Case{"at sign-in", "alice", false}, Case{"at a relaunch with history", "bob", true}}) {
        SCOPED_TRACE(c.name);
        hub = std::make_shared<ChatHub>();
        hub->addAccount(c.account, "secret");
        hub->playPartner(kPartner, "您好", "收到：");
        std::vector<std::string> earlier;
        if (c.withHistory) {
            relaunch();
            ASSERT_TRUE(client->login(c.account, "secret").ok());
            sendText("上次的问题");
            clock->advance(0.1);
            earlier = historyIds();
            ASSERT_EQ(earlier.size(), 3u) << "the question, the welcome and the answer";
        }
        relaunch();
        hub->failLogIns(3);

        EXPECT_EQ(codeOf(client->login(c.account, "secret")), Code::BadReply);
        EXPECT_FALSE(client->isLoggedIn());
        EXPECT_EQ(client->currentUsername(), c.account);
        std::vector<Message> typed;
        for (const char* text : {"一", "二", "三"})
            typed.push_back(sendText(text));
        const long sentBefore = requests("send");
        for (const Message& message : typed)
            EXPECT_EQ(statusOf(message), MessageStatus::Failed);
        std::vector<std::string> shown = earlier;
        for (const Message& message : typed)
            shown.push_back(message.messageId);
        EXPECT_EQ(historyIds(), shown) << "the history and the failed texts, in order";

        struct Wait {
            double seconds;
            long logins;
        };
        const long loginsBefore = requests("login");
        for (const Wait wait : {Wait{1.9, 0}, Wait{0.2, 1}, Wait{3.8, 1}, Wait{0.2, 2}, Wait{7.8, 2}, Wait{0.2, 3}}) {
            clock->advance(wait.seconds);
            EXPECT_EQ(requests("login") - loginsBefore, wait.logins);
            if (wait.logins < 3) {
                EXPECT_EQ(requests("send"), sentBefore) << "sent without a log-in";
            }
        }
        EXPECT_TRUE(client->isLoggedIn());
        std::vector<std::string> typedIds;
        for (const Message& message : typed) {
            typedIds.push_back(message.messageId);
            EXPECT_EQ(statusOf(message), MessageStatus::Delivered);
        }
        std::vector<std::string> kept = keptIds();
        kept.erase(kept.begin(), kept.begin() + (c.withHistory ? 1 : 0));
        EXPECT_EQ(kept, typedIds) << "each once, in the order typed";
        const size_t answers = listener->received.size();
        clock->advance(120);
        EXPECT_EQ(requests("login") - loginsBefore, 3) << "a log-in that works is not tried again";
        EXPECT_GE(answers, 3u) << "the partner's answers did not arrive";
        listener->received.clear();
    }
}

// What was typed while the log-in failed is kept: after a relaunch it shows
// failed with its resend mark, and a resend delivers it once.
TEST_F(ChatLogInRetryTest, MessagesTypedWhileTheLogInFailsSurviveARelaunch)
{
    hub->failLogIns(100);
    EXPECT_EQ(codeOf(client->login("alice", "secret")), Code::BadReply);
    const Message first = sendText("断网时的第一条");
    const Message second = sendText("断网时的第二条");

    hub->failLogIns(0);
    relaunch();
    ASSERT_TRUE(client->login("alice", "secret").ok());
    EXPECT_EQ(historyIds(), (std::vector<std::string>{first.messageId, second.messageId}));
    EXPECT_EQ(statusOf(first), MessageStatus::Failed);
    EXPECT_EQ(statusOf(second), MessageStatus::Failed);
    for (const Message& message : {first, second})
        ASSERT_TRUE(client->resendMessage(message.messageId));
    clock->advance(1);
    EXPECT_EQ(statusOf(first), MessageStatus::Delivered);
    EXPECT_EQ(statusOf(second), MessageStatus::Delivered);
    EXPECT_EQ(keptIds(), (std::vector<std::string>{first.messageId, second.messageId}));
}

// The log-in fails while the disk is full too (no store opens): the texts
// typed meanwhile are kept in memory, failed, in order; once there is room
// and a log-in works, they go once each and the store holds them delivered.
TEST_F(ChatLogInRetryTest, TextsTypedWhileBothTheLogInAndTheStoreFailAreKeptAndGo)
{
    std::vector<Message> typed;
    {
        FullDisk full;
        hub->failLogIns(2);
        EXPECT_EQ(codeOf(client->login("alice", "secret")), Code::BadReply);
        typed.push_back(sendText("满了也要发"));
        typed.push_back(sendText("第二条"));
        EXPECT_EQ(historyIds(), (std::vector<std::string>{typed[0].messageId, typed[1].messageId}));
        EXPECT_EQ(statusOf(typed[0]), MessageStatus::Failed);
        clock->advance(5);
        EXPECT_FALSE(client->isLoggedIn());
    }
    clock->advance(10);
    EXPECT_TRUE(client->isLoggedIn());
    EXPECT_EQ(keptIds(), (std::vector<std::string>{typed[0].messageId, typed[1].messageId}));
    std::shared_ptr<chat::Store> store =
        chat::Store::open(fnd::Paths::chat() + "/alice/messages.db", chat::Store::FailureNotice::None);
    ASSERT_NE(store, nullptr);
    const std::vector<Message> stored = store->messages(kPartner, "", 10);
    ASSERT_EQ(idsOf(stored), (std::vector<std::string>{typed[0].messageId, typed[1].messageId}));
    EXPECT_EQ(stored[0].status, MessageStatus::Delivered);
    EXPECT_EQ(stored[1].status, MessageStatus::Delivered);
}

// Signing out ends the tries; a log-in the service refuses is not tried again.
TEST_F(ChatLogInRetryTest, ASignOutOrARefusalEndsTheTries)
{
    hub->failLogIns(100);
    EXPECT_EQ(codeOf(client->login("alice", "secret")), Code::BadReply);
    clock->advance(3);
    EXPECT_EQ(requests("login"), 2);
    EXPECT_TRUE(client->logout(true).ok());
    EXPECT_EQ(client->currentUsername(), "");
    clock->advance(300);
    EXPECT_EQ(requests("login"), 2) << "tried again after the sign-out";
    EXPECT_EQ(requests("logout"), 0) << "there was no session to end";

    hub->failLogIns(0);
    EXPECT_EQ(codeOf(client->login("alice", "wrong")), Code::Rejected);
    clock->advance(300);
    EXPECT_EQ(requests("login"), 3) << "a refused log-in was tried again";
    EXPECT_EQ(client->currentUsername(), "");
}

// A log-in the service refuses, asked while the client tries again by itself
// (the person signed in with another password, say), leaves those tries going
// with the account's password.
TEST_F(ChatLogInRetryTest, ARefusedLogInLeavesTheTriesGoing)
{
    hub->failLogIns(1);
    EXPECT_EQ(codeOf(client->login("alice", "secret")), Code::BadReply);
    EXPECT_EQ(codeOf(client->login("alice", "wrong")), Code::Rejected);
    EXPECT_EQ(client->currentUsername(), "alice");
    clock->advance(2.5);
    EXPECT_TRUE(client->isLoggedIn());
    EXPECT_EQ(requests("login"), 3);
}

// The service takes every log-in but forgets its session at once, so the
// poll is refused straight away: the log-ins pause longer each time instead
// of following every refusal. A text typed meanwhile shows failed. Once the
// service keeps sessions again, the next log-in's session is taken, the text
// goes, and a later restart of the service is renewed at once.
TEST_F(ChatLogInRetryTest, LogInsWhoseSessionIsRefusedAtOnceBackOff)
{
    ASSERT_TRUE(client->login("alice", "secret").ok());
    hub->forgetNextSessions(1000);
    hub->forgetSessions();
    Message typed;
    for (int second = 0; second < 60; ++second) {
        if (second == 30)
            typed = sendText("服务异常时");
        clock->advance(1);
    }
    const long logins = requests("login") - 1;
    EXPECT_GE(logins, 3) << "the client stopped trying";
    EXPECT_LE(logins, 6) << "a log-in followed every refusal";
    EXPECT_LE(hub->receivingStarts(), logins + 1);
    EXPECT_EQ(statusOf(typed), MessageStatus::Failed);

    hub->forgetNextSessions(0);
    clock->advance(60);
    EXPECT_EQ(statusOf(typed), MessageStatus::Delivered);
    EXPECT_EQ(keptIds(), std::vector<std::string>{typed.messageId});
    hub->sendAs(kPartner, "alice", fnd::Value{{"type", 1}, {"text", "恢复了"}});
    clock->advance(1);
    ASSERT_FALSE(listener->received.empty()) << "receiving did not resume";

    const long loginsBefore = requests("login");
    hub->forgetSessions();
    clock->advance(0.1);
    EXPECT_EQ(requests("login") - loginsBefore, 1) << "the pause did not start again once a session was taken";
    EXPECT_TRUE(client->isLoggedIn());
}
