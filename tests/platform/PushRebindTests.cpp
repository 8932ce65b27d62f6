#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>
#include <gtest/gtest.h>

#include "Foundation/Log.h"
#include "Foundation/RunLoop.h"
#include "HttpTestServer.h"
#include "Net/SequencedPoll.h"
#include "Services/PushChannel.h"

// The push service forgets its bindings when it restarts: the channel binds
// the device's alias again whenever the service may have lost it, so pushes
// find the device again without a new sign-in.
namespace {

struct RebindCase {
    const char* name;
    int failingBinds;      // the first bindings answered 503
    int failingPolls;      // the first polls answered 503
    bool unknownAtFirst;   // the first poll's reply says the service does not know the device
};

} // namespace

TEST(HttpPushChannel, TheAliasIsBoundAgainWhenTheServiceMayHaveLostIt)
{
    const RebindCase cases[] = {
        {"a binding that did not reach the service", 1, 0, false},
        {"a poll that failed (the connection to a restarting service, say)", 0, 1, false},
        {"a poll answered by a service that does not know the device", 0, 0, true},
    };
    fnd::LogCapture quiet([](const std::string&) {});
    for (const RebindCase& c : cases) {
        SCOPED_TRACE(c.name);
        HttpTestServer http;
        std::mutex mutex;
        std::vector<std::string> bound;
        std::atomic<int> binds{0};
        std::atomic<int> polls{0};
        http.server().Post("/push/bind.json", [&](const httplib::Request& request, httplib::Response& response) {
            if (++binds <= c.failingBinds) {
                response.status = 503;
                return;
            }
            std::lock_guard lock(mutex);
            bound.push_back(request.body);
            response.set_content(R"({"ok":true})", "application/json");
        });
        http.server().Post("/push/poll.json", [&](const httplib::Request&, httplib::Response& response) {
            const int poll = ++polls;
            if (poll <= c.failingPolls) {
                response.status = 503;
                return;
            }
            // Held a little, as the service holds a poll while nothing waits.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            response.set_content(poll == 1 && c.unknownAtFirst ? R"({"ok":true,"messages":[],"unknownDevice":true})"
                                                               : R"({"ok":true,"messages":[]})",
                                 "application/json");
        });
        ASSERT_TRUE(http.start());
        const auto boundBodies = [&] {
            std::lock_guard lock(mutex);
            return bound;
        };

        svc::HttpPushChannel channel(http.url(""));
        channel.bind("device", "a_u1001", {"t_1"});
        // Bound once before the poll starts, so that what follows is a binding again.
        ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return binds.load() >= 1; }, 5));
        channel.start("device", [](const fnd::Value&) {});
        const size_t expected = c.failingBinds > 0 ? 1 : 2;
        EXPECT_TRUE(fnd::RunLoop::main().runUntil([&] { return boundBodies().size() >= expected; },
                                                  net::SequencedPoll::kRetrySeconds + 5))
            << "the alias was not bound again";
        for (const std::string& body : boundBodies())
            EXPECT_EQ(fnd::displayText(fnd::at(fnd::parseJSON(body).value_or(fnd::Value()), "alias")), "a_u1001");
    }
}
