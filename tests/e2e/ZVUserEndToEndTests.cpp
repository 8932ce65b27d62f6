#include <cstdlib>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>
#include <gtest/gtest.h>

#include "Core/ZVUser.h"
#include "Core/personLog.h"
#include "Foundation/Log.h"
#include "Foundation/RunLoop.h"
#include "Net/Transport.h"
#include "platform/TestFolder.h"
#include "support/StandInProcess.h"

// ZVUser over real HTTP against a fresh standin-server with the demo data.
class ZVUserEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Asserting here stops the test before the API base is changed, so TearDown restores only
        // what SetUp saved.
        ASSERT_TRUE(server.isRunning()) << "standin-server did not start";
        // The earlier value is kept so TearDown can put it back; when there was none, TearDown
        // unsets the variable instead.
        if (const char* saved = std::getenv("LANJING_API_BASE"))
            m_savedBase = saved;
        // The third argument, 1, overwrites any value already set, so every request of this test
        // goes to this test's own server.
        setenv("LANJING_API_BASE", server.base().c_str(), 1);
        net::Transport::install(nullptr);
    }
    void TearDown() override
    {
        if (m_savedBase)
            setenv("LANJING_API_BASE", m_savedBase->c_str(), 1);
        else
            unsetenv("LANJING_API_BASE");
    }

    // Sends one operation and turns the run loop until its reply arrives;
    // nullopt when none came within 10 seconds.
    std::optional<fnd::Value> call(const std::function<void(replyBlock)>& operation)
    {
        // The reply block writes into this local by reference, and the run loop's condition reads
        // it; the loop ends as soon as a value is stored.
        std::optional<fnd::Value> reply;
        operation([&](const fnd::Value& value) { reply = value; });
        fnd::RunLoop::main().runUntil([&] { return reply.has_value(); }, 10);
        return reply;
    }

    static long retCode(const std::optional<fnd::Value>& reply)
    {
        // A missing reply counts as -1, never as a retCode the server sent. So a time-out is told
        // apart from a refusal (0) and from success (1).
        return reply ? fnd::intValue(fnd::at(*reply, "retCode")) : -1;
    }

    // Signs the demo investor in as the sign-in screen does: code, sign-in,
    // then the reply's user stored.
    void signInInvestor()
    {
        // An ASSERT that fails in this void helper returns only from the helper; the calling test
        // carries on.
        ASSERT_NE(retCode(call([](replyBlock b) { ZVUser::getAuthcodeWithPhineNumber("13800000001", 1, b); })), 0);
        std::optional<fnd::Value> reply =
            call([](replyBlock b) { ZVUser::loginWithPhoneNumber("13800000001", "1234", b); });
        ASSERT_NE(retCode(reply), 0) << (reply ? reply->dump() : "no reply");
        personLog user;
        // Reads the user object under data.user into fields. The stored detail is what later
        // requests name the user by.
        user.setValuesForKeysWithDictionary(fnd::at(*reply, "data", "user"));
        // checkStatus 2 is the approved state (the hostile screens name 1 under review and 3
        // refused).
        ASSERT_EQ(user.checkStatus, 2);
        ZVUser::storePersonDetail(user);
    }

    std::set<std::string> collectedProjectIds()
    {
        // Only the first page of collected projects is read. A missing reply becomes an empty
        // value, so the helper still returns a set.
        fnd::Value reply =
            call([](replyBlock b) { ZVUser::getCollectionquertyWithpageNo(1, b); }).value_or(fnd::Value());
        std::set<std::string> ids;
        for (const fnd::Value& project : fnd::at(reply, "data", "projects"))
            ids.insert(fnd::displayText(fnd::at(project, "id")));
        return ids;
    }

    TestFolder folder;
    fnd::LogCapture quiet {[](const std::string&) { }};
    StandInProcess server;

private:
    std::optional<std::string> m_savedBase;
};

TEST_F(ZVUserEndToEnd, BannersSignedOut)
{
    // Runs with no user stored, so the request should carry no identity fields.
    std::optional<fnd::Value> reply = call([](replyBlock b) { ZVUser::getBannerWithblock(b); });
    ASSERT_TRUE(reply);
    EXPECT_EQ(retCode(reply), 1);
    EXPECT_EQ(fnd::at(*reply, "data", "banners").size(), 3u);
    std::vector<fnd::Value> logged = server.loggedRequests();
    // One logged request shows the banner call made no other request before or after it.
    ASSERT_EQ(logged.size(), 1u);
    // The entries object is empty: signed out, nothing about the user is added to the request.
    EXPECT_EQ(logged[0], (fnd::Value {{"action", "/user/getBanner.json"}, {"entries", fnd::Value::object()}}));
}

TEST_F(ZVUserEndToEnd, DemoInvestorSignsInAndIsNamedInLaterRequests)
{
    signInInvestor();
    std::shared_ptr<personLog> user = ZVUser::getPersonDetail();
    ASSERT_TRUE(user);
    EXPECT_EQ(user->uid, "u1001");
    EXPECT_EQ(user->account, "13800000001");
    EXPECT_EQ(user->roleId, 1);
    EXPECT_FALSE(user->huanxinId.empty());

    // getFavoriteWithblock sends nothing of its own, so every entry checked below must come from
    // the user stored at sign-in.
    ASSERT_EQ(retCode(call([](replyBlock b) { ZVUser::getFavoriteWithblock(b); })), 1);
    const fnd::Value entries = fnd::at(server.loggedRequests().back(), "entries");
    EXPECT_EQ(fnd::at(entries, "uid"), "u1001");
    EXPECT_EQ(fnd::at(entries, "account"), "13800000001");
    // The server logs every entry as text, so roleId 1 arrives as "1".
    EXPECT_EQ(fnd::at(entries, "roleId"), "1");
    EXPECT_EQ(fnd::at(entries, "clientType"), "IOS");
}

TEST_F(ZVUserEndToEnd, WrongCodeIsRefusedWithAMessage)
{
    std::optional<fnd::Value> reply = call([](replyBlock b) { ZVUser::loginWithPhoneNumber("13800000001", "0000", b); });
    // 0 is the server's refusal. The -1 that retCode gives for no reply would also fail this
    // check.
    EXPECT_EQ(retCode(reply), 0);
    EXPECT_FALSE(fnd::displayText(fnd::at(reply.value_or(fnd::Value()), "msg")).empty());
}

TEST_F(ZVUserEndToEnd, ProjectQueryPagesDoNotOverlap)
{
    signInInvestor();
    // Each call asks for project type "1" with every other filter empty; only the page number
    // changes.
    auto page = [&](int32_t number) {
        return call([number](replyBlock b) { ZVUser::queryProjectWithType("1", "", "", "", "", number, b); });
    };
    std::optional<fnd::Value> first = page(1);
    std::optional<fnd::Value> second = page(2);
    std::optional<fnd::Value> third = page(3);
    ASSERT_EQ(retCode(first), 1);
    ASSERT_EQ(retCode(second), 1);
    ASSERT_EQ(retCode(third), 1);
    // Only the third page is marked last, so the demo data fills exactly three pages.
    EXPECT_EQ(fnd::at(*first, "page", "lastPage"), false);
    EXPECT_EQ(fnd::at(*second, "page", "lastPage"), false);
    EXPECT_EQ(fnd::at(*third, "page", "lastPage"), true);
    std::set<std::string> ids;
    size_t rows = 0;
    for (const auto* reply : {&*first, &*second, &*third}) {
        for (const fnd::Value& project : fnd::at(*reply, "data", "projects")) {
            ids.insert(fnd::displayText(fnd::at(project, "id")));
            ++rows;
        }
    }
    EXPECT_GT(fnd::at(*first, "data", "projects").size(), 0u);
    EXPECT_GT(fnd::at(*second, "data", "projects").size(), 0u);
    // If any project id showed up on two pages, the set would hold fewer ids than there are rows.
    EXPECT_EQ(ids.size(), rows);
}

TEST_F(ZVUserEndToEnd, CollectAndUncollect)
{
    signInInvestor();
    // Asserts that p101 is not collected yet, so the checks after it see the effect of each call
    // alone.
    ASSERT_EQ(collectedProjectIds().count("p101"), 0u);
    // An empty second argument collects the project; the "1" further down removes it again.
    EXPECT_NE(retCode(call([](replyBlock b) { ZVUser::collectModifyWithProjectId("p101", "", b); })), 0);
    EXPECT_EQ(collectedProjectIds().count("p101"), 1u);
    EXPECT_NE(retCode(call([](replyBlock b) { ZVUser::collectModifyWithProjectId("p101", "1", b); })), 0);
    EXPECT_EQ(collectedProjectIds().count("p101"), 0u);
}

TEST_F(ZVUserEndToEnd, RemarkWithSeparatorsArrivesExactlyAsTyped)
{
    signInInvestor();
    // The remark holds &, = and +, which also separate and encode form fields. The server must log
    // exactly this text, with no extra uid field and no space for the +.
    const std::string remark = "a&uid=9=+x";
    // m104 is the demo investor's meeting that awaits feedback.
    std::optional<fnd::Value> reply =
        call([&](replyBlock b) { ZVUser::updateMeetingWithId("m104", 6, remark, b); });
    EXPECT_EQ(retCode(reply), 1) << (reply ? reply->dump() : "no reply");
    const fnd::Value entries = fnd::at(server.loggedRequests().back(), "entries");
    EXPECT_EQ(fnd::at(entries, "investmentRemark"), remark);
    EXPECT_EQ(fnd::at(entries, "uid"), "u1001");
    EXPECT_EQ(fnd::at(entries, "status"), "6");
}
