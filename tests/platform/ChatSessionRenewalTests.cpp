#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <gtest/gtest.h>

#include "ChatMessagingTest.h"
#include "Foundation/Clock.h"
#include "Graphics/Image.h"

// The service forgets every session (as when it restarts) under a logged-in
// client: the client logs in again with the same account, repeats what was
// refused by its id and receives again, with no log-out and no new log-in
// asked of it.
namespace {

using chat::Message;
using chat::MessageStatus;

class ChatSessionRenewalTest : public ChatMessagingTest {
protected:
    long requests(const std::string& action) const
    {
        return std::count(hub->actions().begin(), hub->actions().end(), action);
    }
    long logins() const { return requests("login"); }
    long keptWithId(const std::string& id) const
    {
        const std::vector<fnd::Value> kept = hub->messagesTo(kPartner);
        return std::count_if(kept.begin(), kept.end(),
                             [&id](const fnd::Value& wire) { return fnd::displayText(fnd::at(wire, "id")) == id; });
    }
    Message sendText(const std::string& text)
    {
        return client.sendMessage(
            client.makeMessage(kPartner, chat::ConversationType::Chat, chat::MessageBody::makeText(text)));
    }

    fnd::LogCapture quiet{[](const std::string&) {}};
};

} // namespace

// A text and a picture, each sent after the service forgot the session and
// before the receiving channel heard of it (its long poll still held): the
// send (or the picture's upload) is refused, goes again under its own id
// after the one log-in, and is kept once; the partner's answer then arrives.
TEST_F(ChatSessionRenewalTest, WhatTheServiceRefusedAfterForgettingTheSessionGoesAgainOnceLoggedInAgain)
{
    struct Case {
        const char* name;
        std::function<chat::MessageBody()> body;
        const char* refused; // the request the service refuses
    };
    const Case cases[] = {
        {"text", [] { return chat::MessageBody::makeText("重启之后"); }, "send"},
        {"picture", [this] { return *client.imageBody(*gfx::Image::solid({40, 30}, 0xff3366cc)); }, "upload"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const long loginsBefore = logins();
        const long refusedBefore = requests(c.refused);
        drain(); // the poll waits, with nothing to deliver
        hub->forgetSessionsUnseen();
        const Message sent = client.sendMessage(client.makeMessage(kPartner, chat::ConversationType::Chat, c.body()));
        drain();

        EXPECT_EQ(requests(c.refused) - refusedBefore, 2) << "refused once, then sent again";
        EXPECT_EQ(client.message(sent.messageId)->status, MessageStatus::Delivered);
        EXPECT_EQ(keptWithId(sent.messageId), 1);
        EXPECT_EQ(logins() - loginsBefore, 1) << "one log-in for the refused request";
        EXPECT_TRUE(client.isLoggedIn());
    }

    const std::string answer = hub->sendAs(kPartner, "alice", fnd::Value{{"type", 1}, {"text", "收到"}});
    drain();
    EXPECT_TRUE(std::any_of(listener->received.begin(), listener->received.end(),
                            [&answer](const Message& message) { return message.messageId == answer; }))
        << "receiving did not resume with the new session";
}

// The log-in itself fails (the account's password changed meanwhile): the
// client tries again only after a pause that doubles with each failure, not
// at every refusal, and the messages refused meanwhile fail with their resend
// mark. Once a log-in succeeds they go by themselves, and the next send and
// a resend are delivered.
TEST_F(ChatSessionRenewalTest, AFailingLogInIsTriedAgainAfterGrowingPausesNotAtEveryRefusal)
{
    struct VirtualClockScope {
        VirtualClockScope() { fnd::Clock::install(clock); }
        ~VirtualClockScope() { fnd::Clock::install(nullptr); }
        std::shared_ptr<fnd::VirtualClock> clock = std::make_shared<fnd::VirtualClock>();
    } scope;
    fnd::VirtualClock* clock = scope.clock.get();
    hub->addAccount("alice", "changed");
    hub->forgetSessions();
    std::vector<Message> refused;
    constexpr double kEvery = 0.5;
    constexpr double kSeconds = 60;
    for (double elapsed = 0; elapsed < kSeconds; elapsed += kEvery) {
        refused.push_back(sendText("无法登录时"));
        clock->advance(kEvery);
    }
    const long failedLogins = logins() - 1;
    EXPECT_GE(failedLogins, 3) << "the client stopped trying";
    EXPECT_LE(failedLogins, 6) << "the client logged in again at every one of "
                               << static_cast<int>(kSeconds / kEvery) << " refusals";
    EXPECT_TRUE(std::all_of(refused.begin(), refused.end(), [this](const Message& message) {
        return client.message(message.messageId)->status == MessageStatus::Failed;
    }));

    hub->addAccount("alice", "secret");
    clock->advance(kSeconds);
    // Once a log-in worked, what failed for want of one went by itself: each
    // once, in the order it was typed.
    std::vector<std::string> typed;
    for (const Message& message : refused)
        typed.push_back(message.messageId);
    std::vector<std::string> kept;
    for (const fnd::Value& wire : hub->messagesTo(kPartner))
        kept.push_back(fnd::displayText(fnd::at(wire, "id")));
    EXPECT_EQ(kept, typed);
    EXPECT_TRUE(std::all_of(refused.begin(), refused.end(), [this](const Message& message) {
        return client.message(message.messageId)->status == MessageStatus::Delivered;
    }));

    const Message next = sendText("恢复之后");
    ASSERT_TRUE(client.resendMessage(refused.front().messageId));
    clock->advance(1);
    EXPECT_EQ(client.message(next.messageId)->status, MessageStatus::Delivered);
    EXPECT_EQ(client.message(refused.front().messageId)->status, MessageStatus::Delivered);
    EXPECT_EQ(keptWithId(refused.front().messageId), 1);
}
