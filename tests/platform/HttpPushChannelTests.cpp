#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>
#include <gtest/gtest.h>

#include "Foundation/RunLoop.h"
#include "Foundation/Value.h"
#include "HttpTestServer.h"
#include "Services/PushChannel.h"

namespace {

// Sign-in sets the tags and then the alias: two bindings back to back. The
// service keeps the last one it finishes, so a slow first binding must not
// overtake the second, and only the newest of those waiting is worth sending.
TEST(HttpPushChannel, BindingsReachTheServiceOneAtATimeNewestLast)
{
    HttpTestServer http;
    std::mutex mutex;
    std::vector<std::string> finished;
    http.server().Post("/push/bind.json", [&](const httplib::Request& request, httplib::Response& response) {
        const std::string alias = fnd::displayText(fnd::at(fnd::parseJSON(request.body).value_or(fnd::Value()), "alias"));
        if (alias.empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        {
            std::lock_guard lock(mutex);
            finished.push_back(alias);
        }
        response.set_content(R"({"ok":true})", "application/json");
    });
    ASSERT_TRUE(http.start());

    svc::HttpPushChannel channel(http.url(""));
    channel.bind("device", "", {"t_1"});
    channel.bind("device", "a_u1", {"t_1"});
    channel.bind("device", "a_u2", {"t_1"});

    const auto bindings = [&] {
        std::lock_guard lock(mutex);
        return finished;
    };
    fnd::RunLoop::main().runUntil([&] { return bindings().size() >= 2; }, 10);
    fnd::RunLoop::main().runUntil([] { return false; }, 0.2);
    EXPECT_EQ(bindings(), (std::vector<std::string>{"", "a_u2"}));
}

// The push service keeps at most a megabyte of messages for a device: a poll
// reply far past that is dropped unread, and polling goes on.
TEST(HttpPushChannel, APollReplyFarPastWhatTheServiceKeepsIsDroppedAndPollingGoesOn)
{
    constexpr size_t kFarPast = 16u << 20;
    HttpTestServer http;
    std::atomic<int> polls{0};
    http.server().Post("/push/poll.json", [&polls](const httplib::Request&, httplib::Response& response) {
        const int count = ++polls;
        if (count == 1)
            streamReply(response, kFarPast, R"({"ok":true,"messages":[{"seq":1,"message":{"content":")", R"("}}]})");
        else if (count == 2)
            response.set_content(R"({"ok":true,"messages":[{"seq":2,"message":{"content":"small"}}]})",
                                 "application/json");
        else
            response.set_content(R"({"ok":true,"messages":[]})", "application/json");
    });
    ASSERT_TRUE(http.start());

    std::vector<fnd::Value> delivered;
    {
        svc::HttpPushChannel channel(http.url(""));
        channel.start("device", [&delivered](const fnd::Value& message) { delivered.push_back(message); });
        fnd::RunLoop::main().runUntil([&] { return !delivered.empty(); }, 15);
    }
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0], (fnd::Value{{"content", "small"}}));
}

} // namespace
