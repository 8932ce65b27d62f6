#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <vector>
#include <gtest/gtest.h>

#include "Core/LWDES.h"
#include "StandInFixture.h"

using DispatcherTest = StandInTest;

TEST_F(DispatcherTest, UnreadableRequestsGetRetCodeZeroWithAMessage)
{
    // v is optional so that a request with no v field at all can be sent, as a case separate from
    // an empty v.
    struct Case { const char* name; std::optional<std::string> v; };
    const Case cases[] = {
        {"no v field", std::nullopt},
        {"empty v", ""},
        {"not hexadecimal", "NOT-A-CIPHER"},
        {"odd number of digits", "41FEC18ED0FC350"},
        {"not whole blocks", "41FEC18E"},
        {"bad filling", "13A43A0FD0836CE7"},
        {"enciphered with another key", LWDES::desStringFromString("/user/getBanner.json?", "otherkey")},
        {"no action path", LWDES::desStringFromString("getBanner?", kDESKey)},
        {"invalid utf-8 in a value", LWDES::desStringFromString("/user/login.json?account=%FF%FE", kDESKey)},
        {"unknown action", LWDES::desStringFromString("/user/nothing.json?a=1", kDESKey)},
        {"missing entry", LWDES::desStringFromString("/user/login.json?account=13800000001", kDESKey)},
    };
    // All cases go to the same server in turn, so the getBanner call after the loop shows none of
    // them brought it down.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fnd::Value reply = client.postField(c.v);
        // ASSERT rather than EXPECT, because the lookups below need an object.
        ASSERT_TRUE(reply.is_object());
        EXPECT_EQ(fnd::intValue(fnd::at(reply, "retCode")), 0);
        EXPECT_FALSE(fnd::displayText(fnd::at(reply, "msg")).empty());
    }
    // The server is still there after all of them.
    EXPECT_EQ(fnd::intValue(fnd::at(client.call("/user/getBanner.json"), "retCode")), 1);
}

TEST_F(DispatcherTest, EscapedSeparatorsInsideAValueArriveExactly)
{
    // The value holds &, = and +, which a query-string parser would treat as separators or spaces,
    // plus a space, %, non-ASCII text and #; both the reply and the log must give it back
    // unchanged.
    const std::string tricky = "a&uid=9=+x %中文#";
    fnd::Value reply = client.call("/user/updateUser.json",
                                   as("u1005", "13800000005", "1",
                                      {{"organization", tricky}, {"city", ""}, {"userInfo", ""},
                                       {"isProjectRemind", ""}, {"email", ""}}));
    EXPECT_EQ(fnd::intValue(fnd::at(reply, "retCode")), 1);
    EXPECT_EQ(fnd::at(reply, "data", "organization"), tricky);
    // The "uid=9" inside the value neither became an entry nor changed who asked.
    EXPECT_EQ(fnd::at(reply, "data", "uid"), "u1005");

    // Only the first log line is parsed; the next test shows the log starts empty, so this
    // request's line comes first.
    std::string log = server.logText();
    auto line = fnd::parseJSON(log.substr(0, log.find('\n')));
    ASSERT_TRUE(line);
    EXPECT_EQ(fnd::at(*line, "action"), "/user/updateUser.json");
    EXPECT_EQ(fnd::at(*line, "entries", "organization"), tricky);
    EXPECT_EQ(fnd::at(*line, "entries", "uid"), "u1005");
    // The count shows the "uid=9" inside the value added no entry, and the first key shows the
    // logged entries keep an order with the caller's uid at the front.
    EXPECT_EQ(fnd::at(*line, "entries").size(), 14u);
    EXPECT_EQ(fnd::at(*line, "entries").begin().key(), "uid");
}

TEST_F(DispatcherTest, LogsOneLinePerDecipheredRequestInOrder)
{
    client.call("/user/getBanner.json");
    // This request is answered but cannot be deciphered, so it leaves no line and the log below
    // has exactly two.
    client.postField("NOT-A-CIPHER");
    client.call("/project/query.json", {{"type", "1"}, {"keyWord", ""}, {"pageNo", "2"}});

    std::string log = server.logText();
    // Entries are logged in the order they were sent, and a request with none logs an empty
    // object.
    EXPECT_EQ(log, "{\"action\":\"/user/getBanner.json\",\"entries\":{}}\n"
                   "{\"action\":\"/project/query.json\",\"entries\":{\"type\":\"1\",\"keyWord\":\"\",\"pageNo\":\"2\"}}\n");
}

// The log is written on a thread of its own; a server ended as the demo
// script ends it writes out every request it took before it exits.
TEST_F(DispatcherTest, RequestLogIsWrittenOutWhenTheServerIsEnded)
{
    // Eight threads of 25 requests each give 200 requests, all of which must appear in the log
    // read after stop().
    constexpr int kClients = 8;
    constexpr int kRequests = 25;
    std::vector<std::thread> clients;
    for (int index = 0; index < kClients; ++index) {
        clients.emplace_back([this] {
            for (int request = 0; request < kRequests; ++request)
                client.call("/user/getBanner.json");
        });
    }
    for (std::thread& thread : clients)
        thread.join();
    // Stopped before the log is read, so the count checks what the server wrote out on its way
    // down, not what a running server had flushed so far.
    server.stop();
    std::vector<fnd::Value> logged = server.loggedRequests();
    EXPECT_EQ(logged.size(), static_cast<size_t>(kClients * kRequests));
    for (const fnd::Value& line : logged)
        EXPECT_EQ(fnd::at(line, "action"), "/user/getBanner.json");
}

// Reading and changing requests from 64 clients at once: every one is
// answered and logged whole, and no change is lost or made twice.
TEST_F(DispatcherTest, SixtyFourClientsAtOnceAreAllAnsweredAndNoChangeIsLost)
{
    constexpr int kClients = 64;
    constexpr int kRounds = 4;
    constexpr int kProjects = 12;
    // The investor's collected projects, page by page, each id as often as listed.
    auto collected = [this](size_t& requests) {
        std::multiset<std::string> ids;
        for (int page = 1;; ++page) {
            ++requests;
            fnd::Value rows = fnd::at(client.call("/collection/query.json", investor({{"pageNo", std::to_string(page)}})),
                                      "data", "projects");
            if (!rows.is_array() || rows.empty())
                return ids;
            for (const fnd::Value& row : rows)
                ids.insert(fnd::textForm(fnd::at(row, "id")));
        }
    };
    size_t queries = 0;
    // Each client's odd rounds send two modify requests with an empty isDelete for one of p101 to
    // p112, so all twelve end up collected. Adding only the ones missing means a project listed
    // twice, whether it was collected already or added many times over, fails the comparison.
    std::multiset<std::string> expected = collected(queries);
    for (int index = 0; index < kProjects; ++index) {
        const std::string id = "p" + std::to_string(101 + index);
        if (expected.count(id) == 0)
            expected.insert(id);
    }

    // Counted atomically because all 64 threads add to it at once.
    std::atomic<int> failures {0};
    std::vector<std::thread> clients;
    for (int index = 0; index < kClients; ++index) {
        clients.emplace_back([this, index, &failures] {
            // index % 12 spreads 64 clients over twelve projects: client 13 takes p102, and p101
            // to p104 get six clients each, the other eight projects five.
            const std::string projectId = "p" + std::to_string(101 + index % kProjects);
            for (int round = 0; round < kRounds; ++round) {
                // Even rounds query and odd rounds change, so each client sends two of each.
                fnd::Value reply = round % 2 == 0
                    ? client.call("/project/query.json", investor({{"type", "1"}, {"keyWord", ""}, {"pageNo", "1"}}))
                    : client.call("/collection/modify.json", investor({{"projectId", projectId}, {"isDelete", ""}}));
                if (fnd::intValue(fnd::at(reply, "retCode")) != 1)
                    ++failures;
            }
        });
    }
    for (std::thread& thread : clients)
        thread.join();
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(collected(queries), expected);

    std::vector<fnd::Value> logged = server.loggedRequests();
    // 64 × 4 = 256 requests from the clients, plus every page that the two collected calls asked
    // for.
    EXPECT_EQ(logged.size(), static_cast<size_t>(kClients * kRounds) + queries);
    for (const fnd::Value& line : logged)
        EXPECT_TRUE(fnd::isObject(line));
}
