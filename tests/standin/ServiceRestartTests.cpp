#include <algorithm>
#include <memory>
#include <string>
#include <vector>
#include <gtest/gtest.h>

#include "Chat/ChatListener.h"
#include "Chat/Client.h"
#include "Chat/HttpTransport.h"
#include "Foundation/Log.h"
#include "Foundation/RunLoop.h"
#include "Graphics/Image.h"
#include "Services/PushChannel.h"
#include "StandInFixture.h"
#include "platform/TestFolder.h"
#include "support/StandInProcess.h"

// The stand-in is stopped and started again on the same port under a
// signed-in client, as a restart of the messaging and push services: the
// client keeps its sign-in, the next messages are delivered once each and
// answered, and pushes reach the device again.
namespace {

constexpr const char* kInvestor = "lj13800000001";
constexpr const char* kInvestorPassword = "lanjing0001";
constexpr const char* kService = "lanjing_kefu";
constexpr const char* kAlias = "a_u1001";
constexpr const char* kDevice = "restart-test-device";
// Seconds; used as the client's time-out and as the bound of every wait.
constexpr double kWait = 15;

// Collects every received batch in arrival order, so later checks can search for the service's
// answer.
struct Arrivals : chat::ChatListener {
    void messagesDidReceive(const chat::MessageBatch& messages) override
    {
        received.insert(received.end(), messages->begin(), messages->end());
    }
    std::vector<chat::Message> received;
};

long keptWithId(const StandInProcess& standIn, const std::string& id)
{
    const fnd::Value sent = postJson(standIn, "/chat/test/sent.json", {{"username", kService}});
    const fnd::Value& messages = fnd::at(sent, "messages");
    return std::count_if(messages.begin(), messages.end(),
                         [&id](const fnd::Value& message) { return fnd::displayText(fnd::at(message, "id")) == id; });
}

// False when `kWait` passes before the message exists in the client with status Delivered.
bool waitUntilDelivered(chat::Client& client, const std::string& id)
{
    return fnd::RunLoop::main().runUntil(
        [&] { return client.message(id) && client.message(id)->status == chat::MessageStatus::Delivered; }, kWait);
}

// Pushes to the alias until the service finds a device bound to it (once the
// channel bound it again); the content of the push that found one, or "".
std::string pushUntilADeviceIsBound(const StandInProcess& standIn)
{
    std::string found;
    int attempt = 0;
    // Each pass sends one push, then turns the loop for 0.2 s with a predicate that is never true,
    // spacing the attempts and letting the channel work; the outer loop ends when a push found a
    // device or `kWait` passes.
    fnd::RunLoop::main().runUntil(
        [&] {
            // The counter makes each attempt's content distinct, so the push that found a device
            // can be picked out of `pushed`.
            const std::string content = "重启后的推送 " + std::to_string(++attempt);
            const fnd::Value sent =
                postJson(standIn, "/push/test/send.json", {{"alias", kAlias}, {"title", "提醒"}, {"content", content}});
            if (fnd::intValue(fnd::at(sent, "devices")) > 0)
                found = content;
            fnd::RunLoop::main().runUntil([] { return false; }, 0.2);
            return !found.empty();
        },
        kWait);
    return found;
}

} // namespace

TEST(ServiceRestart, ChatAndPushWorkAgainAfterTheStandInRestartsWithoutSigningInAgain)
{
    // Held by pointer so `reset` can end the process before the new one starts on the freed port.
    auto standIn = std::make_unique<StandInProcess>();
    ASSERT_TRUE(standIn->isRunning()) << "standin-server did not start";
    const int port = standIn->port();
    TestFolder folder;
    // Log lines handed to the capture are dropped, keeping the output quiet during reconnects.
    fnd::LogCapture quiet{[](const std::string&) {}};
    chat::Client client(std::make_shared<chat::HttpTransport>(standIn->base()));
    client.setTimeout(kWait);
    ASSERT_TRUE(client.initializeSDKWithOptions("org#app").ok());
    ASSERT_TRUE(client.login(kInvestor, kInvestorPassword).ok());
    auto arrivals = std::make_shared<Arrivals>();
    client.addListener(arrivals);
    svc::HttpPushChannel push(standIn->base());
    std::vector<std::string> pushed;
    push.start(kDevice, [&pushed](const fnd::Value& message) {
        pushed.push_back(fnd::displayText(fnd::at(message, "content")));
    });
    push.bind(kDevice, kAlias, {"t_1"});

    // The old process must be gone before its port can be taken again.
    standIn.reset();
    standIn = std::make_unique<StandInProcess>("", port);
    ASSERT_TRUE(standIn->isRunning()) << "standin-server did not start again on port " << port;

    // Sent at once, before the poll has asked the new service anything.
    const chat::Message picture = client.sendMessage(client.makeMessage(
        kService, chat::ConversationType::Chat, *client.imageBody(*gfx::Image::solid({40, 30}, 0xff3366cc))));
    const chat::Message text = client.sendMessage(
        client.makeMessage(kService, chat::ConversationType::Chat, chat::MessageBody::makeText("重启之后的消息")));
    EXPECT_TRUE(waitUntilDelivered(client, picture.messageId)) << "the picture was not delivered";
    EXPECT_TRUE(waitUntilDelivered(client, text.messageId)) << "the text was not delivered";
    // Exactly once: any resend across the restart must not be kept a second time.
    EXPECT_EQ(keptWithId(*standIn, picture.messageId), 1);
    EXPECT_EQ(keptWithId(*standIn, text.messageId), 1);
    EXPECT_TRUE(client.isLoggedIn());
    // Only a message from the service account shows receiving resumed against the new process.
    EXPECT_TRUE(fnd::RunLoop::main().runUntil(
        [&] {
            return std::any_of(arrivals->received.begin(), arrivals->received.end(),
                               [](const chat::Message& message) { return message.from == kService; });
        },
        kWait))
        << "the customer service's answer did not arrive: receiving did not resume";

    const std::string content = pushUntilADeviceIsBound(*standIn);
    // Without a bound device no push can arrive, so the rest would only time out.
    ASSERT_FALSE(content.empty()) << "no device was bound to the alias again";
    EXPECT_TRUE(fnd::RunLoop::main().runUntil(
        [&] { return std::find(pushed.begin(), pushed.end(), content) != pushed.end(); }, kWait))
        << "the push did not arrive";
    standIn->stop();
}
