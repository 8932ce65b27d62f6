// The messaging and push services in the hostile run: replies far past their
// caps, and the largest texts that fit under them, while the application runs
// on a screen. The services are a local server reached through the
// application's own HTTP clients (ServiceServer), so the caps, the polls read
// off the main thread and the chat client's storing all take part. Every case
// keeps its frames within the run's bound (HostileRun.h: against the same
// steps with ordinary replies), and a reply past a cap adds no more memory
// than the cap allows.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <gtest/gtest.h>

#include "Chat/Client.h"
#include "Chat/ServiceAnswer.h"
#include "Foundation/UserDefaults.h"
#include "Services/PushChannel.h"
#include "hostile/HostileRun.h"
#include "hostile/HostileWorld.h"
#include "hostile/ServiceServer.h"
#include "support/Patience.h"
#include "support/ProcessFigures.h"
#include "support/RepeatedText.h"

namespace {

using hostile::ServiceServer;
using Service = ServiceServer::Service;

constexpr uint64_t kMegabyte = 1 << 20;
// The messaging account of the user LaunchHost stores, and its partner.
constexpr const char* kUser = "lj13800000001";
constexpr const char* kService = "kefu";
// Far longer than any case takes, in wall time.
constexpr double kWaitSeconds = patience::seconds(60);

struct StreamedCase {
    const char* name;
    uint64_t bytes;
    bool statesLength;
};

const StreamedCase kStreamedCases[] = {
    {"16 MB + 1 streamed without a length", (16 * kMegabyte) + 1, false},
    {"100 MB streamed without a length", 100 * kMegabyte, false},
    {"1 GB streamed without a length", 1024 * kMegabyte, false},
    {"16 MB + 1, its length stated", (16 * kMegabyte) + 1, true},
    {"100 MB, its length stated", 100 * kMegabyte, true},
    {"1 GB, its length stated", 1024 * kMegabyte, true},
};

using Play = std::function<double(ServiceServer&, hostile::World&)>;

// `play` in a fresh world whose messaging and push services are a fresh
// `ServiceServer`; gives its slowest frame and the memory `play` says it grew by.
FrameMeter::Frame playInFreshWorld(const Play& play, double& grown)
{
    ServiceServer server;
    hostile::World world;
    world.reachServicesAt(server.base());
    grown = play(server, world);
    return world.frames().slowest();
}

// One case: `play`, its frames judged by the run's rule (HostileRun.h)
// against `ordinary`, the same steps with ordinary replies; its figures (the
// slowest frame, the memory `play` says it grew by) go to the test's XML report.
void playCase(const std::string& name, const Play& play, const Play& ordinary)
{
    hostile::warmUp();
    double grown = 0;
    double ordinaryGrown = 0;
    const FrameMeter::Frame slowest = hostile::judgeFrames([&] { return playInFreshWorld(play, grown); },
                                                           [&] { return playInFreshWorld(ordinary, ordinaryGrown); });
    testing::Test::RecordProperty(name + ": slowest frame ms", std::to_string(slowest.milliseconds));
    testing::Test::RecordProperty(name + ": peak memory growth MB", std::to_string(grown));
}

std::optional<std::string> alertTitle(hostile::World& world)
{
    std::optional<host::AlertInfo> alert = world.driver().currentAlert();
    return alert ? alert->title : std::nullopt;
}

// The project side's messages tab, its customer-service button, and the chat it opens.
void openServiceChat(hostile::World& world)
{
    fnd::UserDefaults::standard().setObject(
        fnd::Value{{"service_id", kService}, {"service_name", "岚鲸小秘书"}, {"service_avatar", ""}}, "huanxinVO");
    world.openTab(2, "消息");
    world.step(world.driver().tapNamed("kefu"));
}

} // namespace

// The first poll after the chat opens its session is answered far past the
// messaging service's cap: a failure, read no further, nothing of it stored,
// and the next poll brings what the service holds next.
TEST(HostileServiceReplies, AChatPollReplyPastTheCapIsDroppedAndPollingGoesOn)
{
    // With `streamed`, the poll first answered with it; without, only the ordinary reply.
    auto pollsPast = [](const StreamedCase* streamed) {
        return [streamed](ServiceServer& server, hostile::World& world) {
            world.openTab(1, "消息");
            const std::string user = hostile::storedUser();
            const processFigures::PeakGrowth memory;
            if (streamed)
                server.queue(Service::Chat, hostile::streamedChatPoll(kUser, streamed->bytes, streamed->statesLength));
            server.queue(Service::Chat, hostile::chatPollReply(2, "after", kService, kUser, "之后的消息"));
            EXPECT_TRUE(world.awaitWhileTimePasses(
                [] { return chat::Client::shared().message("after").has_value(); }, kWaitSeconds))
                << "polling did not go on after the reply past the cap";
            world.draw("after the replies");
            EXPECT_FALSE(chat::Client::shared().message("streamed").has_value()) << "the reply's message was stored";
            EXPECT_EQ(hostile::storedUser(), user);
            return hostile::expectMemoryWithin(memory, chat::kMaximumReplyBytes);
        };
    };
    for (const StreamedCase& c : kStreamedCases) {
        SCOPED_TRACE(c.name);
        playCase(std::string("chat poll, ") + c.name, pollsPast(&c), pollsPast(nullptr));
    }
}

// The same for the push service's poll: no alert of it, and the next
// message comes as an alert.
TEST(HostileServiceReplies, APushPollReplyPastTheCapIsDroppedAndPushesGoOn)
{
    // With `streamed`, the poll first answered with it; without, only the ordinary reply.
    auto pollsPast = [](const StreamedCase* streamed) {
        return [streamed](ServiceServer& server, hostile::World& world) {
            world.launchSignedIn(1);
            const processFigures::PeakGrowth memory;
            if (streamed)
                server.queue(Service::Push, hostile::streamedPushPoll(streamed->bytes, streamed->statesLength));
            server.queue(Service::Push, hostile::pushPollReply(2, "之后的推送", "推送照常到达"));
            EXPECT_TRUE(world.awaitWhileTimePasses([&world] { return alertTitle(world) == "之后的推送"; },
                                                   kWaitSeconds))
                << "the push after the reply past the cap did not show";
            world.draw("after the replies");
            return hostile::expectMemoryWithin(memory, svc::HttpPushChannel::kMaximumReplyBytes);
        };
    };
    for (const StreamedCase& c : kStreamedCases) {
        SCOPED_TRACE(c.name);
        playCase(std::string("push poll, ") + c.name, pollsPast(&c), pollsPast(nullptr));
    }
}

// Five pushes of a megabyte each wait for the device as it launches; each
// comes as an alert in place of the one before, whose texts the alert cuts.
TEST(HostileServiceReplies, FiveMegabytePushContentsAtLaunchKeepTheFramesWithinTheBudget)
{
    constexpr int kPushes = 5;
    auto pushesAtLaunch = [](const std::string& content) {
        return [content](ServiceServer& server, hostile::World& world) {
            world.offTheFrames([&] {
                for (int push = 1; push <= kPushes; ++push)
                    server.queue(Service::Push, hostile::pushPollReply(push, "推送 " + std::to_string(push), content));
            });
            const processFigures::PeakGrowth memory;
            world.launchSignedIn(1);
            EXPECT_TRUE(world.awaitWhileTimePasses(
                [&] { return server.polls(Service::Push) > kPushes && alertTitle(world) == "推送 5"; }, kWaitSeconds))
                << "the last push did not show";
            world.draw("after the pushes");
            return memory.megabytes();
        };
    };
    playCase("five 1 MB push contents at launch", pushesAtLaunch(filledTo("推送内容很长很长 ", kMegabyte)),
             pushesAtLaunch("推送内容"));
}

// A chat text of 10 MB (under the service's cap) arriving in the open chat,
// and one sent from it, pasted into the input bar: stored whole, shown (the
// bubble, and the conversation's row on the messages tab, lay out its
// beginning), sent whole.
TEST(HostileServiceReplies, ATenMegabyteChatTextKeepsTheFramesWithinTheBudget)
{
    auto arriving = [](const std::string& text) {
        return [text](ServiceServer& server, hostile::World& world) {
            openServiceChat(world);
            const processFigures::PeakGrowth memory;
            world.offTheFrames(
                [&] { server.queue(Service::Chat, hostile::chatPollReply(1, "ten", kService, kUser, text)); });
            EXPECT_TRUE(world.awaitWhileTimePasses(
                [&world] { return world.driver().screenText().find("十兆之首") != std::string::npos; }, kWaitSeconds))
                << "the text did not show";
            world.draw("after the text arrived");
            // Back on the messages tab, the conversation's row shows it as its latest.
            world.step(world.driver().backSwipe());
            EXPECT_TRUE(world.awaitWhileTimePasses(
                [&world] { return world.driver().screenText().find("十兆之首") != std::string::npos; }, kWaitSeconds))
                << "the conversation did not show the text as its latest";
            world.draw("on the messages tab");
            std::optional<chat::Message> stored = chat::Client::shared().message("ten");
            EXPECT_TRUE(stored && stored->body.text == text) << "the text was not stored whole";
            return memory.megabytes();
        };
    };
    auto sent = [](const std::string& text) {
        return [text](ServiceServer& server, hostile::World& world) {
            openServiceChat(world);
            const processFigures::PeakGrowth memory;
            world.step(world.driver().paste("inputTextView", text));
            world.step(world.driver().pressReturn("inputTextView"));
            EXPECT_TRUE(world.awaitWhileTimePasses(
                [&server] {
                    const std::string id = fnd::displayText(fnd::at(server.firstSent(), "id"));
                    std::optional<chat::Message> stored = id.empty() ? std::nullopt : chat::Client::shared().message(id);
                    return stored && stored->status == chat::MessageStatus::Delivered;
                },
                kWaitSeconds))
                << "the text was not sent";
            world.draw("after the text was sent");
            EXPECT_EQ(server.sends(), 1);
            EXPECT_EQ(fnd::displayText(fnd::at(server.firstSent(), "body", "text")), text)
                << "the text was not sent whole";
            return memory.megabytes();
        };
    };
    const std::string text = "十兆之首" + filledTo("投资人认证项目的详细资料 ", 10 * kMegabyte);
    const std::string ordinaryText = "十兆之首 投资人认证项目的详细资料";
    playCase("10 MB chat text arriving", arriving(text), arriving(ordinaryText));
    playCase("10 MB chat text sent", sent(text), sent(ordinaryText));
}
