#include <string>
#include <vector>
#include <gtest/gtest.h>
#include <httplib.h>

#include "ChatExchange.h"
#include "StandInFixture.h"

// What the stand-in keeps for one receiver or one user is bounded: the
// newest messages, one portrait; and what it keeps of everyone's together is
// bounded too. Senders that never stop cannot make it hold more.
namespace {

constexpr const char* kService = "lanjing_kefu";
constexpr const char* kInvestor = "lj13800000001";
constexpr const char* kInvestorPassword = "lanjing0001";
const std::string kPng = std::string("\x89PNG\r\n\x1a\n", 8) + "picture-bytes";

// The texts that numbered messages `first` to `last` carried.
std::vector<std::string> numbered(size_t first, size_t last, const std::string& filler)
{
    std::vector<std::string> list;
    for (size_t index = first; index <= last; ++index)
        list.push_back(std::to_string(index) + filler);
    return list;
}

} // namespace

using StandInBounds = StandInTest;

// Test-route messages to one user were all kept, in the log and in the
// user's queue, however many and however big.
TEST_F(StandInBounds, ChatKeepsTheNewestMessagesOfEachUser)
{
    struct Case { const char* name; const char* user; const char* password; size_t sent; std::string filler; size_t kept; };
    const size_t third = ChatExchange::kQueued.bytes / 3 + 1;
    const Case cases[] = {
        {"more than its count", "lj13800000001", "lanjing0001", ChatExchange::kQueued.count + 5, "",
         ChatExchange::kQueued.count},
        {"more than its bytes", "lj13800000002", "lanjing0002", 4, std::string(third, 'x'), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (size_t index = 1; index <= c.sent; ++index) {
            const fnd::Value body {{"type", 1}, {"text", std::to_string(index) + c.filler}};
            ASSERT_TRUE(fnd::boolValue(fnd::at(
                postJson(server, "/chat/test/send.json", {{"from", kService}, {"to", c.user}, {"body", body}}), "ok")));
        }
        const std::vector<std::string> newest = numbered(c.sent - c.kept + 1, c.sent, c.filler);
        const fnd::Value sent = postJson(server, "/chat/test/sent.json", {{"username", c.user}});
        std::vector<std::string> logged;
        for (const auto& message : fnd::at(sent, "messages"))
            logged.push_back(fnd::displayText(fnd::at(message, "body", "text")));
        EXPECT_EQ(logged, newest);

        const fnd::Value login = postJson(server, "/chat/login.json", {{"username", c.user}, {"password", c.password}});
        const fnd::Value polled =
            postJson(server, "/chat/poll.json", {{"username", c.user}, {"token", fnd::at(login, "token")}, {"after", 0}});
        std::vector<std::string> delivered;
        for (const auto& entry : fnd::at(polled, "messages"))
            delivered.push_back(fnd::displayText(fnd::at(entry, "message", "body", "text")));
        EXPECT_EQ(delivered, newest);
    }
}

TEST_F(StandInBounds, MessagesToAnAliasNoDeviceBindsKeepOnlyTheNewest)
{
    const size_t sent = 55;
    for (size_t index = 1; index <= sent; ++index) {
        const fnd::Value answer = postJson(server, "/push/test/send.json",
                                       {{"alias", "a_u9999"}, {"title", "t"}, {"content", std::to_string(index)}});
        ASSERT_EQ(fnd::intValue(fnd::at(answer, "devices")), 0);
    }
    ASSERT_TRUE(fnd::boolValue(fnd::at(postJson(server, "/push/bind.json", {{"device", "d1"}, {"alias", "a_u9999"}}), "ok")));
    const fnd::Value polled = postJson(server, "/push/poll.json", {{"device", "d1"}, {"after", 0}});
    std::vector<std::string> delivered;
    for (const auto& entry : fnd::at(polled, "messages"))
        delivered.push_back(fnd::displayText(fnd::at(entry, "message", "content")));
    EXPECT_EQ(delivered, numbered(sent - 50 + 1, sent, ""));
}

// Every portrait upload used to be kept for good; a user's new portrait
// replaces the last one, at a new address.
TEST_F(StandInBounds, OnePortraitPerUser)
{
    std::vector<std::string> paths;
    for (int upload = 0; upload < 3; ++upload) {
        const fnd::Value reply = client.call("/user/uploadHeadPortrait.json", investor(), kPng + std::to_string(upload));
        ASSERT_EQ(fnd::intValue(fnd::at(reply, "retCode")), 1);
        paths.push_back(fnd::textForm(fnd::at(reply, "data", "tinyHeadPortrait")).substr(server.base().size()));
    }
    EXPECT_EQ(client.get(paths[0]), std::nullopt);
    EXPECT_EQ(client.get(paths[1]), std::nullopt);
    EXPECT_EQ(client.get(paths[2]), kPng + "2");
    // Another user's portrait is theirs to keep.
    const fnd::Value other = client.call("/user/uploadHeadPortrait.json", projectSide(), kPng);
    ASSERT_EQ(fnd::intValue(fnd::at(other, "retCode")), 1);
    EXPECT_EQ(client.get(paths[2]), kPng + "2");
}

TEST_F(StandInBounds, ChatPicturesKeepTheNewestOfEachUser)
{
    const fnd::Value login = postJson(server, "/chat/login.json", {{"username", kInvestor}, {"password", kInvestorPassword}});
    const std::string upload = "/chat/upload.json?username=" + std::string(kInvestor)
        + "&token=" + fnd::displayText(fnd::at(login, "token"));
    std::vector<std::string> paths;
    httplib::Client http("127.0.0.1", server.port());
    waitPatiently(http);
    for (size_t index = 0; index <= ChatExchange::kPictures.count; ++index) {
        auto result = http.Post(upload, kPng + std::to_string(index), "image/png");
        ASSERT_TRUE(result);
        const std::string url = fnd::displayText(fnd::at(fnd::parseJSON(result->body).value_or(fnd::Value()), "url"));
        paths.push_back(url.substr(server.base().size()));
    }
    EXPECT_EQ(client.get(paths.front()), std::nullopt);
    EXPECT_EQ(client.get(paths[1]), kPng + "1");
    EXPECT_EQ(client.get(paths.back()), kPng + std::to_string(ChatExchange::kPictures.count));
}

// Big push messages to aliases of their own are kept within one budget over
// them all (past it the oldest goes: SharedKeptTests); the newest still
// reaches, whole, the device that binds its alias.
TEST_F(StandInBounds, PushMessagesToManyAliasesLeaveTheNewestWhole)
{
    const std::string filler(12 * 1024 * 1024, 'x');
    for (const char* alias : {"a_first", "a_second", "a_third"})
        ASSERT_TRUE(fnd::boolValue(fnd::at(
            postJson(server, "/push/test/send.json", {{"alias", alias}, {"title", alias}, {"content", filler}}), "ok")));
    ASSERT_TRUE(fnd::boolValue(fnd::at(postJson(server, "/push/bind.json", {{"device", "d3"}, {"alias", "a_third"}}), "ok")));
    const fnd::Value messages = fnd::at(postJson(server, "/push/poll.json", {{"device", "d3"}, {"after", 0}}), "messages");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(fnd::displayText(fnd::at(messages[0], "message", "title")), "a_third");
    EXPECT_EQ(fnd::displayText(fnd::at(messages[0], "message", "content")).size(), filler.size());
}

// A message to an alias many devices bind, kept once for them all, reaches
// every one of them.
TEST_F(StandInBounds, APushMessageReachesEveryDeviceOfItsAlias)
{
    constexpr int kDevices = 30;
    for (int device = 0; device < kDevices; ++device)
        ASSERT_TRUE(fnd::boolValue(fnd::at(
            postJson(server, "/push/bind.json", {{"device", "d" + std::to_string(device)}, {"alias", "a_u1001"}}), "ok")));
    const fnd::Value sent = postJson(server, "/push/test/send.json", {{"alias", "a_u1001"}, {"title", "会议"}, {"content", "明天"}});
    EXPECT_EQ(fnd::intValue(fnd::at(sent, "devices")), kDevices);
    for (int device = 0; device < kDevices; ++device) {
        SCOPED_TRACE(device);
        const fnd::Value messages =
            fnd::at(postJson(server, "/push/poll.json", {{"device", "d" + std::to_string(device)}, {"after", 0}}), "messages");
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(fnd::displayText(fnd::at(messages[0], "message", "content")), "明天");
    }
}

// Business cards of many registrations are kept within one budget over all
// uploads: past it the oldest card is no longer served, the newest is.
TEST_F(StandInBounds, CardsOfManyRegistrationsKeepTheNewestWithinOneBudget)
{
    const std::string card = kPng + std::string(12 * 1024 * 1024, 'x');
    std::vector<std::string> paths;
    for (const char* phone : {"13900000001", "13900000002", "13900000003"}) {
        const fnd::Value reply = client.call("/user/register.json",
                                             {{"account", phone}, {"nickname", "林嘉言"}, {"organization", "青岚创投"},
                                              {"position", "投资经理"}, {"weixin", "lin"}, {"phone", phone}},
                                             card);
        ASSERT_EQ(fnd::intValue(fnd::at(reply, "retCode")), 1) << fnd::textForm(reply);
        paths.push_back(fnd::textForm(fnd::at(reply, "data", "user", "businessCard")).substr(server.base().size()));
    }
    EXPECT_EQ(client.get(paths[0]), std::nullopt);
    EXPECT_EQ(client.get(paths[2]), card);
}

// A device id or alias far longer than the application's is refused.
TEST_F(StandInBounds, PushNamesLongerThanAnyOfTheApplicationsAreRefused)
{
    const std::string longName(129, 'n');
    const fnd::Value refusals[] = {
        postJson(server, "/push/bind.json", {{"device", longName}, {"alias", "a_u1001"}}),
        postJson(server, "/push/bind.json", {{"device", "d1"}, {"alias", longName}}),
        postJson(server, "/push/test/send.json", {{"alias", longName}, {"title", "t"}, {"content", "c"}}),
        postJson(server, "/push/poll.json", {{"device", longName}, {"after", 0}}),
    };
    for (const fnd::Value& refusal : refusals)
        EXPECT_EQ(fnd::displayText(fnd::at(refusal, "error")), "name too long") << fnd::textForm(refusal);
}

// A message for someone the service does not know is refused, not kept.
TEST_F(StandInBounds, MessagesOnlyGoToAccounts)
{
    const fnd::Value answer = postJson(server, "/chat/test/send.json",
                                   {{"from", kService}, {"to", "nobody-at-all"}, {"body", {{"type", 1}, {"text", "x"}}}});
    EXPECT_FALSE(fnd::boolValue(fnd::at(answer, "ok")));
    EXPECT_EQ(fnd::displayText(fnd::at(answer, "error")), "no such user");
}
