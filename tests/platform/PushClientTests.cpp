/*
 * Tests the push client: how it reports state through notifications on the default center, and
 * what it keeps of tags, alias, token and received notifications. PushObserver subscribes to the
 * client's six notification names with the client as sender and records each delivery. The
 * client's setup steps and custom messages are queued on the main run loop, so the tests drain
 * that loop before they look at what was heard. A fake channel stands in for the push connection,
 * to check which device the client listens for and what it binds.
 */
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>
#include <gtest/gtest.h>

#include "Foundation/Log.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/RunLoop.h"
#include "Services/PushClient.h"
#include "TestFolder.h"

namespace {

using State = svc::PushClient::State;

// Observes the six notifications of one client, recording name, userInfo,
// the client's state at delivery and the delivering thread.
struct Heard {
    std::string name;
    fnd::Value userInfo;
    // This is the client's state read when the notification is delivered, not when it was queued.
    State state;
    std::thread::id thread;
};

// The observing lambdas capture this and the client by reference, so a PushObserver must not be
// moved or copied, and the client must not be used by it after the client is gone.
class PushObserver {
public:
    explicit PushObserver(const svc::PushClient& client)
    {
        for (const char* name : {svc::kPushDidSetup, svc::kPushDidClose, svc::kPushDidRegister, svc::kPushDidLogin,
                                 svc::kPushDidReceiveMessage, svc::kPushServiceError}) {
            m_tokens.push_back(fnd::NotificationCenter::defaultCenter().addObserver(
                name, &client, [this, &client](const fnd::Notification& note) {
                    heard.push_back({note.name, note.userInfo, client.state(), std::this_thread::get_id()});
                }));
        }
    }

    std::vector<std::string> names() const
    {
        std::vector<std::string> result;
        for (const Heard& entry : heard)
            result.push_back(entry.name);
        return result;
    }

    std::vector<Heard> heard;

private:
    std::vector<fnd::ObserverToken> m_tokens;
};

// Only the app key varies between tests; the other setup arguments are left empty or false.
void setUp(svc::PushClient& client, const std::string& appKey)
{
    client.setup(fnd::Value(), appKey, std::nullopt, false, std::nullopt);
}

} // namespace

TEST(PushClient, SetupWalksSetUpRegisteredLoggedInForObserversAddedAfterIt)
{
    auto client = svc::PushClient::create();
    client->registerForRemoteNotificationTypes(7, fnd::Value());
    setUp(*client, "2c8e5a0d7b3f1e6a4d9c0b5e");
    // Observing after setup in the same task, as the application delegate does.
    PushObserver observer(*client);
    // Setup only queues its steps, so the state is still Closed until the main loop runs them.
    EXPECT_EQ(client->state(), State::Closed);

    // The observer was added after setup, yet it hears all three steps, which works only because
    // setup posts nothing synchronously.
    fnd::RunLoop::main().drain();
    ASSERT_EQ(observer.names(), (std::vector<std::string>{svc::kPushDidSetup, svc::kPushDidRegister, svc::kPushDidLogin}));
    const State expected[] = {State::SetUp, State::Registered, State::LoggedIn};
    for (size_t index = 0; index < 3; ++index)
        EXPECT_EQ(observer.heard[index].state, expected[index]) << observer.heard[index].name;

    fnd::LogCapture quiet([](const std::string&) { });
    // A second setup with the same key must post nothing more; its log output is silenced.
    setUp(*client, "2c8e5a0d7b3f1e6a4d9c0b5e");
    fnd::RunLoop::main().drain();
    EXPECT_EQ(observer.heard.size(), 3u) << "a second setup must not connect twice";
}

TEST(PushClient, SetupWithoutKeyReportsServiceErrorAndCanBeRetried)
{
    auto client = svc::PushClient::create();
    PushObserver observer(*client);
    {
        fnd::LogCapture quiet([](const std::string&) { });
        // An empty key ends in a service-error notification whose userInfo carries an "error"
        // text, and the state stays Closed.
        setUp(*client, "");
        fnd::RunLoop::main().drain();
    }
    ASSERT_EQ(observer.names(), std::vector<std::string>{svc::kPushServiceError});
    EXPECT_TRUE(fnd::isText(fnd::at(observer.heard[0].userInfo, "error")));
    EXPECT_EQ(client->state(), State::Closed);

    // A later setup with a key is expected to reach LoggedIn, so the earlier failure leaves
    // nothing behind.
    setUp(*client, "2c8e5a0d7b3f1e6a4d9c0b5e");
    fnd::RunLoop::main().drain();
    EXPECT_EQ(client->state(), State::LoggedIn);
}

TEST(PushClient, ClientGoneBeforeItsStepsRunPostsNothing)
{
    auto client = svc::PushClient::create();
    PushObserver observer(*client);
    setUp(*client, "key");
    // The client is destroyed with its setup steps still queued; when those steps run, they must
    // post nothing.
    client.reset();
    fnd::RunLoop::main().drain();
    EXPECT_TRUE(observer.heard.empty());
}

TEST(PushClient, CustomMessageReachesObserversOnTheMainThreadWithItsDetails)
{
    auto client = svc::PushClient::create();
    PushObserver observer(*client);
    const fnd::Value message{{"title", "会议提醒"}, {"content", "明天 10:00"}, {"extras", {{"id", 7}}}};

    // The message is handed over on another thread, but it must be posted on the main loop, which
    // the recorded thread id checks.
    std::thread([&] { client->deliverCustomMessage(message); }).join();
    EXPECT_TRUE(observer.heard.empty()) << "delivered on the main queue, not on the caller's thread";
    fnd::RunLoop::main().drain();

    ASSERT_EQ(observer.names(), std::vector<std::string>{svc::kPushDidReceiveMessage});
    EXPECT_EQ(observer.heard[0].userInfo, message);
    EXPECT_EQ(observer.heard[0].thread, std::this_thread::get_id());
}

TEST(PushClient, MalformedCustomMessageIsDroppedWithALogLine)
{
    auto client = svc::PushClient::create();
    PushObserver observer(*client);
    std::vector<std::string> lines;
    fnd::LogCapture capture([&lines](const std::string& line) { lines.push_back(line); });

    // Null, a string, an array and a number are all rejected; the test expects exactly one log
    // line for each.
    const fnd::Value cases[] = {fnd::Value(), "text", fnd::Value::array({1, 2}), 42};
    for (const fnd::Value& message : cases) {
        SCOPED_TRACE(message.dump());
        client->deliverCustomMessage(message);
    }
    fnd::RunLoop::main().drain();
    EXPECT_TRUE(observer.heard.empty());
    EXPECT_EQ(lines.size(), std::size(cases));
}

// A custom message of megabytes reaches its observers whole, and the log
// names it without writing it out: a frame writing megabytes to the log
// would be late.
TEST(PushClient, AHugeCustomMessageIsPostedWholeAndLoggedShort)
{
    // The content is 1 << 20 = 1,048,576 bytes, 512 times this longest allowed log line.
    constexpr size_t kLongestLine = 2048;
    auto client = svc::PushClient::create();
    // With debug mode on, the test expects log lines, and the last one must name the message's
    // title.
    client->setDebugMode(true);
    PushObserver observer(*client);
    std::vector<std::string> lines;
    fnd::LogCapture capture([&lines](const std::string& line) { lines.push_back(line); });
    const fnd::Value message{{"title", "会议提醒"}, {"content", std::string(1 << 20, 'x')}};

    client->deliverCustomMessage(message);
    fnd::RunLoop::main().drain();

    ASSERT_EQ(observer.heard.size(), 1u);
    EXPECT_EQ(observer.heard[0].userInfo, message);
    ASSERT_FALSE(lines.empty());
    for (const std::string& line : lines)
        EXPECT_LE(line.size(), kLongestLine) << line.substr(0, 80);
    EXPECT_NE(lines.back().find("会议提醒"), std::string::npos) << lines.back().substr(0, 80);
}

TEST(PushClient, TagsAndAliasAreReplacedNotAccumulated)
{
    auto client = svc::PushClient::create();
    // An alias that was never set reads as empty.
    EXPECT_FALSE(client->alias());
    client->setTags({"t_1"});
    client->setAlias("a_100");
    client->setTags({"t_2"});
    client->setAlias("a_200");
    EXPECT_EQ(client->tags(), std::set<std::string>{"t_2"});
    EXPECT_EQ(client->alias(), "a_200");
}

TEST(PushClient, DeviceTokenIsKeptAsHexAndAnEmptyOneIgnored)
{
    auto client = svc::PushClient::create();
    // Each byte becomes two lower-case hex digits, zero-padded: 0x00 gives "00" and 0x0f gives
    // "0f".
    client->registerDeviceToken({0x00, 0xab, 0x0f, 0xff});
    EXPECT_EQ(client->deviceToken(), "00ab0fff");

    fnd::LogCapture quiet([](const std::string&) { });
    // An empty token leaves the stored one unchanged.
    client->registerDeviceToken({});
    EXPECT_EQ(client->deviceToken(), "00ab0fff");
}

TEST(PushClient, HandedNotificationsAreKeptNewestLast)
{
    auto client = svc::PushClient::create();
    fnd::LogCapture quiet([](const std::string&) { });
    // With a limit of L, entries 0 to L+1 go in and the oldest two are dropped, leaving 2 to L+1;
    // with a limit of 3, five entries 0–4 would leave 2, 3 and 4.
    for (size_t index = 0; index < svc::kPushMemoryLimit + 2; ++index) {
        client->handleRemoteNotification(fnd::Value{{"n", index}});
        client->showLocalNotificationAtFront(fnd::Value{{"n", index}}, std::nullopt);
    }
    for (const auto* kept : {&client->remoteNotifications(), &client->frontNotifications()}) {
        ASSERT_EQ(kept->size(), svc::kPushMemoryLimit);
        EXPECT_EQ(fnd::intValue(fnd::at(kept->front(), "n")), 2);
        EXPECT_EQ(fnd::intValue(fnd::at(kept->back(), "n")), static_cast<long>(svc::kPushMemoryLimit + 1));
    }
}

namespace {

// A push channel the test plays: it records what the client asks of it and
// delivers what the test sends.
struct FakePushChannel : svc::PushChannel {
    void start(const std::string& device, Delivery deliver) override
    {
        startedFor = device;
        delivery = std::move(deliver);
    }
    void bind(const std::string& device, const std::string& alias, const std::set<std::string>& tags) override
    {
        // Each binding is recorded as "device alias tagCount", so the test sees every rebind and
        // how many tags it carried.
        bindings.push_back(device + " " + alias + " " + std::to_string(tags.size()));
    }
    std::string startedFor;
    Delivery delivery;
    std::vector<std::string> bindings;
};

} // namespace

TEST(PushClient, SetUpListensOnItsChannelForThisDeviceAndPostsWhatArrives)
{
    TestFolder folder;
    auto client = svc::PushClient::create();
    auto channel = std::make_shared<FakePushChannel>();
    client->setChannel(channel);
    client->setAlias("a_u2001");
    setUp(*client, "2c8e5a0d7b3f1e6a4d9c0b5e");
    // The device identifier must read the same on each call, since the channel was started for it.
    const std::string device = svc::PushClient::deviceIdentifier();
    EXPECT_EQ(channel->startedFor, device);
    EXPECT_EQ(svc::PushClient::deviceIdentifier(), device) << "kept";
    // Setup binds once with the alias and no tags; each later setTags binds again, here with one
    // tag.
    EXPECT_EQ(channel->bindings, std::vector<std::string>{device + " a_u2001 0"});
    client->setTags({"t_2"});
    EXPECT_EQ(channel->bindings.back(), device + " a_u2001 1");

    PushObserver observer(*client);
    ASSERT_TRUE(channel->delivery);
    // This plays a message arriving on the channel after setup; the client must post it as a
    // received-message notification once the main loop runs.
    channel->delivery(fnd::Value{{"title", "会议提醒"}, {"content", "明天十点"}});
    fnd::RunLoop::main().drain();
    ASSERT_EQ(observer.names().back(), svc::kPushDidReceiveMessage);
    EXPECT_EQ(fnd::displayText(fnd::at(observer.heard.back().userInfo, "title")), "会议提醒");
}
