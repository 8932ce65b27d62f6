/*
 * Runs net::SequencedPoll against a local HttpTestServer whose handler answers according to how
 * many polls it has seen. Each poll posts the given body with an "after" number added. The reader
 * callback turns an exchange into a parsed reply, or nullopt for a failure, and the delivery
 * callback gets each batch of message texts. The first test checks the retry and the advancing
 * "after", and the second checks that replies are read off the main thread and that one over the
 * cap is refused.
 */
#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>
#include <gtest/gtest.h>

#include "Foundation/RunLoop.h"
#include "Foundation/Value.h"
#include "HttpTestServer.h"
#include "Net/SequencedPoll.h"

namespace {

// A failed poll is asked again after the pause; a reply's messages arrive as
// one batch, and the next poll asks only for what came after them.
TEST(SequencedPoll, RetriesAFailureDeliversABatchAndAsksAfterIt)
{
    HttpTestServer http;
    std::mutex mutex;
    std::vector<fnd::Value> asked;
    http.server().Post("/poll.json", [&](const httplib::Request& request, httplib::Response& response) {
        // The server handles requests on its own threads, so the count is taken under the same
        // lock that guards asked.
        size_t count;
        {
            std::lock_guard lock(mutex);
            // A body that does not parse is recorded as an empty Value.
            asked.push_back(fnd::parseJSON(request.body).value_or(fnd::Value()));
            count = asked.size();
        }
        if (count == 1)
            response.status = 500;
        else if (count == 2)
            response.set_content(R"({"messages":[{"seq":4,"message":"a"},{"seq":7,"message":"b"}]})", "application/json");
        else
            response.set_content(R"({"messages":[]})", "application/json");
    });
    ASSERT_TRUE(http.start());

    std::vector<fnd::Value> batches;
    net::SequencedPoll poll(
        http.url("/poll.json"), fnd::Value{{"device", "d1"}},
        [](const net::HttpResult& exchange, double) -> std::optional<fnd::Value> {
            if (!exchange.succeeded())
                return std::nullopt;
            return fnd::parseJSON(exchange.body);
        },
        [&](const fnd::Value& messages) { batches.push_back(messages); });
    poll.start();

    const auto polls = [&] {
        std::lock_guard lock(mutex);
        return asked;
    };
    // Turns the main run loop until three polls have arrived, giving up after the retry pause plus
    // ten seconds.
    fnd::RunLoop::main().runUntil([&] { return polls().size() >= 3; }, net::SequencedPoll::kRetrySeconds + 10);
    const std::vector<fnd::Value> seen = polls();
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen[0], (fnd::Value{{"device", "d1"}, {"after", 0}}));
    // The failed poll delivered nothing, so the retry still asks after 0.
    EXPECT_EQ(seen[1], (fnd::Value{{"device", "d1"}, {"after", 0}}));
    // 7 is the highest seq of the batch just delivered, not the number of its messages.
    EXPECT_EQ(seen[2], (fnd::Value{{"device", "d1"}, {"after", 7}}));
    EXPECT_EQ(batches, (std::vector<fnd::Value>{fnd::Value::array({"a", "b"})}));
}

// A reply is read off the main thread, and one past the poll's cap is a
// failure read no further: the poll asks again and delivers the next.
TEST(SequencedPoll, ReadsRepliesOffTheMainThreadAndRefusesOnePastItsCap)
{
    // 1 << 20 is 1048576 bytes, and the first reply streams four times that.
    constexpr uint64_t kCap = 1 << 20;
    HttpTestServer http;
    std::mutex mutex;
    std::atomic<int> polls{0};
    http.server().Post("/poll.json", [&polls](const httplib::Request&, httplib::Response& response) {
        const int count = ++polls;
        if (count == 1)
            streamReply(response, 4 * kCap, R"({"messages":[{"seq":1,"message":")", R"("}]})");
        else if (count == 2)
            response.set_content(R"({"messages":[{"seq":2,"message":"b"}]})", "application/json");
        else
            response.set_content(R"({"messages":[]})", "application/json");
    });
    ASSERT_TRUE(http.start());

    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<std::string> readings; // guarded by mutex: "main" or the exchange's error
    std::vector<fnd::Value> batches;
    net::SequencedPoll poll(
        http.url("/poll.json"), fnd::Value{{"device", "d1"}},
        [&](const net::HttpResult& exchange, double) -> std::optional<fnd::Value> {
            {
                std::lock_guard lock(mutex);
                // Off the main thread the exchange's error is recorded, so any "main" entry would
                // fail the checks below.
                readings.push_back(std::this_thread::get_id() == mainThread ? "main" : exchange.error);
            }
            if (!exchange.succeeded())
                return std::nullopt;
            return fnd::parseJSON(exchange.body);
        },
        [&](const fnd::Value& messages) { batches.push_back(messages); }, kCap);
    poll.start();

    fnd::RunLoop::main().runUntil([&] { return !batches.empty(); }, net::SequencedPoll::kRetrySeconds + 10);
    EXPECT_EQ(batches, (std::vector<fnd::Value>{fnd::Value::array({"b"})}));
    std::lock_guard lock(mutex);
    ASSERT_GE(readings.size(), 2u);
    // The oversized reply was read off the main thread, and its error names the cap in bytes.
    EXPECT_NE(readings[0].find(std::to_string(kCap)), std::string::npos) << readings[0];
    // The second reply was read off the main thread with no error.
    EXPECT_EQ(readings[1], "");
}

} // namespace
