#pragma once
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <gtest/gtest.h>

#include "ChatMessagingTest.h"
#include "Foundation/Clock.h"

// The messaging client over an in-process hub on a virtual clock, made anew
// by relaunch() on the same data folder as the application is at a launch.
// Nobody is logged in at first. The client's queue runs on the main loop, so
// advancing the clock also stores and announces.
class ChatRelaunchTest : public testing::Test {
protected:
    ChatRelaunchTest()
    {
        fnd::DispatchQueue::setRunsInline(true);
        fnd::Clock::install(clock);
        hub->addAccount("alice", "secret");
        relaunch();
    }
    ~ChatRelaunchTest() override
    {
        client.reset();
        // What the client posted reaches this test's observers, not a later test's.
        fnd::RunLoop::main().drain();
        fnd::Clock::install(nullptr);
        fnd::DispatchQueue::setRunsInline(false);
    }

    // As at a relaunch: a new client on the same data folder, the old one gone.
    void relaunch()
    {
        client.reset();
        client = std::make_unique<chat::Client>(hub);
        EXPECT_TRUE(client->initializeSDKWithOptions("org#app").ok());
        client->addListener(listener);
    }
    long requests(const std::string& action) const
    {
        return std::count(hub->actions().begin(), hub->actions().end(), action);
    }
    chat::Message sendText(const std::string& text)
    {
        chat::Message sent = client->sendMessage(
            client->makeMessage(kPartner, chat::ConversationType::Chat, chat::MessageBody::makeText(text)));
        fnd::RunLoop::main().drain();
        return sent;
    }
    chat::MessageStatus statusOf(const chat::Message& message) const
    {
        std::optional<chat::Message> kept = client->message(message.messageId);
        return kept ? kept->status : chat::MessageStatus::Pending;
    }
    // The ids of the messages the service keeps for the partner, oldest first.
    std::vector<std::string> keptIds() const
    {
        std::vector<std::string> ids;
        for (const fnd::Value& wire : hub->messagesTo(kPartner))
            ids.push_back(fnd::displayText(fnd::at(wire, "id")));
        return ids;
    }
    // The conversation with the partner as the client reads it, oldest first.
    std::vector<std::string> historyIds() const
    {
        std::vector<std::string> ids;
        for (const chat::Message& message : client->loadMessages(kPartner, "", 100))
            ids.push_back(message.messageId);
        return ids;
    }

    fnd::LogCapture quiet{[](const std::string&) {}};
    TestFolder folder;
    std::shared_ptr<fnd::VirtualClock> clock = std::make_shared<fnd::VirtualClock>();
    std::shared_ptr<ChatHub> hub = std::make_shared<ChatHub>();
    std::shared_ptr<RecordingListener> listener = std::make_shared<RecordingListener>();
    std::unique_ptr<chat::Client> client;
};

inline std::vector<std::string> idsOf(const std::vector<chat::Message>& messages)
{
    std::vector<std::string> ids;
    for (const chat::Message& message : messages)
        ids.push_back(message.messageId);
    return ids;
}
