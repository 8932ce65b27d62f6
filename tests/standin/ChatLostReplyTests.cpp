#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <csignal>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Chat/Client.h"
#include "Chat/HttpTransport.h"
#include "Foundation/Log.h"
#include "Foundation/RunLoop.h"
#include "StandInFixture.h"
#include "platform/TestFolder.h"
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
constexpr double kWait = 10;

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

// In a child process: sends a text through the link at `base` (read from
// `in`), writes its id to `out` once it is stored as being sent, and turns
// the run loop (the request goes out meanwhile) until it is killed.
[[noreturn]] void sendAndWaitForTheKill(int in, int out)
{
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    std::string base;
    char character = 0;
    while (::read(in, &character, 1) == 1 && character != '\n')
        base += character;
    fnd::LogCapture quiet{[](const std::string&) {}};
    std::unique_ptr<chat::Client> client = loggedInClient(base);
    if (!client->isLoggedIn())
        _exit(1);
    const std::string id = sendText(*client, "断线前发出的消息").messageId + "\n";
    if (::write(out, id.data(), id.size()) != static_cast<ssize_t>(id.size()))
        _exit(1);
    for (;;)
        fnd::RunLoop::main().runUntil([] { return false; }, 3600);
}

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
    int toChild[2];
    int fromChild[2];
    ASSERT_EQ(::pipe(toChild), 0);
    ASSERT_EQ(::pipe(fromChild), 0);
    // Forked before the link starts its threads.
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(toChild[1]);
        ::close(fromChild[0]);
        sendAndWaitForTheKill(toChild[0], fromChild[1]);
    }
    ::close(toChild[0]);
    ::close(fromChild[1]);
    ASSERT_GT(child, 0);
    StandInProcess standIn;
    LosingLink link(standIn.port());
    link.holdsSendReplies = true;
    const std::string base = link.base() + "\n";
    const bool started = standIn.isRunning() && ::write(toChild[1], base.data(), base.size()) == ssize_t(base.size());
    std::string id;
    for (char character = 0; started && ::read(fromChild[0], &character, 1) == 1 && character != '\n';)
        id += character;
    // Killed once the service has it.
    const fnd::Value kept = postJson(standIn, "/chat/test/sent.json", {{"username", kService}, {"waitFor", 1}});
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    link.release();
    ::close(toChild[1]);
    ::close(fromChild[0]);
    ASSERT_FALSE(id.empty()) << "the child did not send";
    ASSERT_EQ(keptWithId(standIn, id), 1) << kept.dump();

    fnd::LogCapture quiet{[](const std::string&) {}};
    std::unique_ptr<chat::Client> relaunched = loggedInClient(standIn.base());
    ASSERT_TRUE(relaunched->message(id)) << "the message was not kept across the kill";
    EXPECT_TRUE(waitUntilDelivered(*relaunched, id)) << "the message did not end delivered";
    EXPECT_EQ(keptWithId(standIn, id), 1);
    standIn.stop();
}
