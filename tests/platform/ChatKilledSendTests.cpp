#include <algorithm>
#include <optional>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include <unistd.h>

#include "Chat/Client.h"
#include "Foundation/Log.h"
#include "Foundation/Paths.h"
#include "Foundation/RunLoop.h"
#include "Graphics/Image.h"
#include "TestFolder.h"
#include "support/ChatHub.h"
#include "support/FreshTestProcess.h"

namespace {

using chat::MessageStatus;

constexpr const char* kPartner = "kefu";
// Longer than any test: a send the hub holds this long is never answered.
constexpr double kNeverAnswered = 24 * 3600;
// Bounds the waits for the messages to go out or to end, in real seconds.
constexpr double kWentOutSeconds = 10;

std::shared_ptr<ChatHub> hubWithAlice()
{
    auto hub = std::make_shared<ChatHub>();
    hub->addAccount("alice", "secret");
    return hub;
}

// In a fresh process (fork and exec: this one runs threads), told the data
// folder: logs in as alice over a hub that never answers a send, sends a text
// and a picture (each stored as Delivering before it goes out), tells their
// ids once both went out and waits to be killed.
const bool g_sendsUntilKilled = FreshTestProcess::addRole("chat-sender-killed", [](FreshTestProcess::Lines& parent) {
    const std::optional<std::string> folder = parent.read();
    if (!folder)
        return 1;
    fnd::Paths::setRoot(*folder);
    fnd::LogCapture quiet{[](const std::string&) {}};
    auto hub = hubWithAlice();
    chat::Client client{hub};
    client.initializeSDKWithOptions("org#app");
    if (!client.login("alice", "secret").ok())
        return 1;
    hub->setReplyDelay(kNeverAnswered);
    std::vector<std::string> ids;
    for (const chat::MessageBody& body :
         {chat::MessageBody::makeText("在吗"), *client.imageBody(*gfx::Image::solid({40, 30}, 0xff336699))}) {
        chat::Message sent = client.sendMessage(client.makeMessage(kPartner, chat::ConversationType::Chat, body), {});
        ids.push_back(sent.messageId);
    }
    // The text sent, the picture on its way up.
    const auto wentOut = [&hub] {
        return std::count(hub->actions().begin(), hub->actions().end(), "send") +
                   std::count(hub->actions().begin(), hub->actions().end(), "upload") == 2;
    };
    if (!fnd::RunLoop::main().runUntil(wentOut, kWentOutSeconds))
        return 1;
    for (const std::string& id : ids)
        if (!parent.write(id))
            return 1;
    for (;;)
        ::pause();
});

// The ids the child told before it was killed.
std::vector<std::string> killAfterSending(const std::string& folder)
{
    FreshTestProcess sender("chat-sender-killed");
    if (!sender.isRunning() || !sender.write(folder))
        return {};
    std::vector<std::string> ids;
    for (int index = 0; index < 2; ++index)
        if (std::optional<std::string> id = sender.read())
            ids.push_back(*id);
    sender.kill();
    return ids;
}

} // namespace

namespace {

// After the kill: a client logged in as alice over a fresh hub that holds a
// message for her which waited meanwhile.
class ChatRelaunch {
public:
    explicit ChatRelaunch(bool refusesSends)
    {
        hub->setRefusesSends(refusesSends);
        EXPECT_TRUE(client.initializeSDKWithOptions("org#app").ok());
        waiting = hub->sendAs(kPartner, "alice", {{"type", 1}, {"text", "您好"}});
        EXPECT_TRUE(client.login("alice", "secret").ok());
        fnd::RunLoop::main().drain();
    }
    // Turns the loop until the message is stored with that status (its
    // sending goes through the client's own queue); false when it is not
    // within the bound.
    bool reaches(const std::string& id, MessageStatus status)
    {
        return fnd::RunLoop::main().runUntil(
            [&] {
                std::optional<chat::Message> stored = client.message(id);
                return stored && stored->status == status;
            },
            kWentOutSeconds);
    }
    // Messages that waited for the log-in are stored on the client's own
    // queue, and a message received is left as it came.
    void expectTheWaitingMessageUntouched()
    {
        ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return client.message(waiting).has_value(); }, 10))
            << "the waiting message never reached the store";
        EXPECT_EQ(client.message(waiting)->status, MessageStatus::Delivered) << "a received message was touched";
    }

    fnd::LogCapture quiet{[](const std::string&) {}};
    std::shared_ptr<ChatHub> hub = hubWithAlice();
    chat::Client client{hub};
    std::string waiting;
};

} // namespace

// The process is killed after a text and a picture were stored as being
// sent and before the service acknowledged them. At the next log-in they go
// again, by id, and end delivered (the picture uploaded from the file kept
// for it), not "delivering" for ever.
TEST(ChatKilledSend, MessagesInFlightAtAKillAreSentAgainAtTheNextLogIn)
{
    TestFolder folder;
    const std::vector<std::string> ids = killAfterSending(folder.path());
    ASSERT_EQ(ids.size(), 2u) << "the child did not send";

    ChatRelaunch relaunch(false);
    for (const std::string& id : ids) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(relaunch.client.message(id));
        EXPECT_TRUE(relaunch.reaches(id, MessageStatus::Delivered));
    }
    relaunch.expectTheWaitingMessageUntouched();
    EXPECT_EQ(relaunch.hub->messagesTo(kPartner).size(), 2u);
    EXPECT_EQ(relaunch.hub->uploads().size(), 1u);
}

// When the service refuses them at the next log-in, they are failed and a
// resend delivers them.
TEST(ChatKilledSend, MessagesInFlightAtAKillThatAreRefusedAtTheNextLogInAreFailedAndCanBeResent)
{
    TestFolder folder;
    const std::vector<std::string> ids = killAfterSending(folder.path());
    ASSERT_EQ(ids.size(), 2u) << "the child did not send";

    ChatRelaunch relaunch(true);
    for (const std::string& id : ids) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(relaunch.client.message(id));
        EXPECT_TRUE(relaunch.reaches(id, MessageStatus::Failed));
    }
    relaunch.hub->setRefusesSends(false);
    for (const std::string& id : ids) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(relaunch.client.resendMessage(id, {}));
        EXPECT_TRUE(relaunch.reaches(id, MessageStatus::Delivered));
    }
    relaunch.expectTheWaitingMessageUntouched();
    EXPECT_EQ(relaunch.hub->messagesTo(kPartner).size(), 2u);
    EXPECT_EQ(relaunch.hub->uploads().size(), 1u);
}
