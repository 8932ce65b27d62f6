#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <gtest/gtest.h>
#include <httplib.h>

#include "Chat/Client.h"
#include "Chat/HttpTransport.h"
#include "Foundation/Log.h"
#include "Foundation/Paths.h"
#include "Foundation/RunLoop.h"
#include "StandInFixture.h"
#include "platform/TestFolder.h"
#include "support/FreshTestProcess.h"
#include "support/Patience.h"
#include "support/ReplyLosingServer.h"
#include "support/StandInProcess.h"

// The messaging client over HTTP, between it and the stand-in a link that
// passes every request on and loses the reply to a send after the service
// acted on it: the message is kept once at the service, and the client ends
// with it delivered.
namespace {

constexpr const char* kInvestor = "lj13800000001";
constexpr const char* kInvestorPassword = "lanjing0001";
constexpr const char* kService = "lanjing_kefu";
constexpr const char* kSendPath = "/chat/send.json";
constexpr double kWait = patience::seconds(10);

// How many messages with `id` the service keeps for the customer-service account.
long keptWithId(const StandInProcess& standIn, const std::string& id)
{
    const fnd::Value sent = postJson(standIn, "/chat/test/sent.json", {{"username", kService}});
    const fnd::Value& messages = fnd::at(sent, "messages");
    return std::count_if(messages.begin(), messages.end(),
                         [&id](const fnd::Value& message) { return fnd::displayText(fnd::at(message, "id")) == id; });
}

// Between the client and the stand-in. Every request is passed on; the
// replies to sends are then lost while `losesSendReplies` says so, and held
// back, the connection open, until release() while `holdsSendReplies` does.
class LosingLink {
public:
    explicit LosingLink(int standInPort)
        : m_server([this, standInPort](const ReplyLosingServer::Request& request) {
              return relay(standInPort, request);
          })
    {
    }
    ~LosingLink() { release(); }

    std::string base() const { return m_server.url(""); }
    int sends() const { return m_sends.load(); }
    std::atomic<int> losesSendReplies{0};
    std::atomic<bool> holdsSendReplies{false};

    // Lets held replies go (lost): before the link closes, or once their sender is gone.
    void release()
    {
        std::lock_guard lock(m_mutex);
        m_released = true;
        m_releases.notify_all();
    }

private:
    std::optional<std::string> relay(int standInPort, const ReplyLosingServer::Request& request)
    {
        httplib::Client standIn("127.0.0.1", standInPort);
        httplib::Result answer = standIn.Post(request.target, request.body, request.header("Content-Type"));
        if (!answer)
            return std::nullopt;
        if (request.target == kSendPath) {
            ++m_sends;
            if (holdsSendReplies) {
                std::unique_lock lock(m_mutex);
                m_releases.wait(lock, [this] { return m_released; });
                return std::nullopt;
            }
            if (losesSendReplies.fetch_sub(1) > 0)
                return std::nullopt;
        }
        return ReplyLosingServer::reply(answer->status, answer->body, answer->get_header_value("Content-Type"));
    }

    std::atomic<int> m_sends{0};
    std::mutex m_mutex;
    std::condition_variable m_releases;
    bool m_released = false;
    // Last: its threads call relay() until it is gone.
    ReplyLosingServer m_server;
};

std::unique_ptr<chat::Client> loggedInClient(const std::string& base)
{
    auto client = std::make_unique<chat::Client>(std::make_shared<chat::HttpTransport>(base));
    client->setTimeout(kWait);
    EXPECT_TRUE(client->initializeSDKWithOptions("org#app").ok());
    EXPECT_TRUE(client->login(kInvestor, kInvestorPassword).ok());
    return client;
}

chat::Message sendText(chat::Client& client, const std::string& text)
{
    return client.sendMessage(
        client.makeMessage(kService, chat::ConversationType::Chat, chat::MessageBody::makeText(text)));
}

bool waitUntilDelivered(chat::Client& client, const std::string& id)
{
    return fnd::RunLoop::main().runUntil(
        [&] { return client.message(id) && client.message(id)->status == chat::MessageStatus::Delivered; }, kWait);
}

// In a fresh process: told the link's address and the data folder, logs in
// through the link, sends a text, tells its id once it is stored as being
// sent, and turns the run loop (the request goes out meanwhile) until it is
// killed.
const bool g_sendsUntilKilled = FreshTestProcess::addRole("killed-sender", [](FreshTestProcess::Lines& parent) {
    const std::optional<std::string> base = parent.read();
    const std::optional<std::string> folder = parent.read();
    if (!base || !folder)
        return 1;
    fnd::Paths::setRoot(*folder);
    fnd::LogCapture quiet{[](const std::string&) {}};
    std::unique_ptr<chat::Client> client = loggedInClient(*base);
    if (!client->isLoggedIn())
        return 1;
    if (!parent.write(sendText(*client, "断线前发出的消息").messageId))
        return 1;
    for (;;)
        fnd::RunLoop::main().runUntil([] { return false; }, 3600);
});

} // namespace

// The reply to the first send is lost after the service kept the message.
TEST(ChatLostReply, ASendWhoseReplyIsLostIsSentOnceMoreAndKeptOnce)
{
    StandInProcess standIn;
    ASSERT_TRUE(standIn.isRunning()) << "standin-server did not start";
    LosingLink link(standIn.port());
    link.losesSendReplies = 1;
    TestFolder folder;
    fnd::LogCapture quiet{[](const std::string&) {}};
    std::unique_ptr<chat::Client> client = loggedInClient(link.base());
    ASSERT_TRUE(client->isLoggedIn());

    const chat::Message sent = sendText(*client, "回复丢了的消息");
    EXPECT_TRUE(waitUntilDelivered(*client, sent.messageId)) << "the message did not end delivered";
    EXPECT_EQ(link.sends(), 2) << "the send went once more after its reply was lost";
    EXPECT_EQ(keptWithId(standIn, sent.messageId), 1);
    // A forwarded poll the service holds ends with it.
    standIn.stop();
}

// The process is killed while the service has the message and its reply is
// still on the way. At the next log-in the client sends it again by id; the
// service answers as the first time, and the message ends delivered, kept
// once at the service.
TEST(ChatLostReply, AMessageTheServiceHadWhenTheSenderWasKilledEndsDeliveredAndKeptOnce)
{
    TestFolder folder;
    StandInProcess standIn;
    ASSERT_TRUE(standIn.isRunning()) << "standin-server did not start";
    LosingLink link(standIn.port());
    link.holdsSendReplies = true;
    FreshTestProcess sender("killed-sender");
    ASSERT_TRUE(sender.isRunning());
    ASSERT_TRUE(sender.write(link.base()) && sender.write(folder.path()));
    const std::string id = sender.read().value_or("");
    ASSERT_FALSE(id.empty()) << "the child did not send";
    // Killed once the service has it: the link passed it on and holds the reply.
    ASSERT_TRUE(patience::waitUntil([&link] { return link.sends() == 1; }, kWait)) << "the send did not go out";
    sender.kill();
    link.release();
    ASSERT_EQ(keptWithId(standIn, id), 1);

    fnd::LogCapture quiet{[](const std::string&) {}};
    std::unique_ptr<chat::Client> relaunched = loggedInClient(standIn.base());
    ASSERT_TRUE(relaunched->message(id)) << "the message was not kept across the kill";
    EXPECT_TRUE(waitUntilDelivered(*relaunched, id)) << "the message did not end delivered";
    EXPECT_EQ(keptWithId(standIn, id), 1);
    standIn.stop();
}
