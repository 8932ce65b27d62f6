#include <memory>
#include <string>
#include <thread>
#include <vector>
#include <gtest/gtest.h>

#include "Core/NetworkRequest.h"
#include "Foundation/Log.h"
#include "Foundation/RunLoop.h"
#include "Net/Transport.h"
#include "platform/TestFolder.h"

namespace {

// Keeps each request's completion for the test to call.
class HoldingTransport final : public net::Transport {
public:
    void postForm(const std::string&, const std::vector<net::FormPart>&, Completion completion) override
    {
        completions.push_back(std::move(completion));
    }
    std::vector<Completion> completions;
};

std::string replyWithRows(long rows)
{
    std::string body = R"({"retCode":1,"data":{"projects":[)";
    for (long row = 0; row < rows; ++row)
        body += std::string(row ? "," : "") + R"({"id":"p)" + std::to_string(row) + R"(","name":"云栖智算"})";
    return body + "]}}";
}

// Real background queues, as in the application.
class ReplyDeliveryTest : public ::testing::Test {
protected:
    void SetUp() override { net::Transport::install(transport); }
    void TearDown() override
    {
        fnd::RunLoop::main().drain();
        net::Transport::install(nullptr);
    }

    TestFolder folder;
    fnd::LogCapture quiet{[](const std::string&) {}};
    std::shared_ptr<HoldingTransport> transport = std::make_shared<HoldingTransport>();
};

} // namespace

// The transport hands over a large reply and then a small one: neither is
// parsed inside the transport's completion (the main queue runs what was
// queued before them first), both reach their blocks on the main thread,
// and in the order they arrived.
TEST_F(ReplyDeliveryTest, RepliesAreParsedOffTheMainQueueAndArriveInOrderOnTheMainThread)
{
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<std::string> events;
    std::vector<bool> onMainThread;
    size_t largeRows = 0;
    NetworkRequest::PostLoginWithUlrString("/large.json", fnd::Value::object(), [&](const fnd::Value& reply) {
        events.push_back("large");
        onMainThread.push_back(std::this_thread::get_id() == mainThread);
        largeRows = fnd::at(reply, "data", "projects").size();
    });
    NetworkRequest::PostLoginWithUlrString("/small.json", fnd::Value::object(), [&](const fnd::Value& reply) {
        events.push_back("small " + fnd::displayText(fnd::at(reply, "msg")));
        onMainThread.push_back(std::this_thread::get_id() == mainThread);
    });
    ASSERT_EQ(transport->completions.size(), 2u);

    fnd::RunLoop::main().async([&events] { events.push_back("queued before"); });
    transport->completions[0](net::HttpResult::fromStatus(200, replyWithRows(20000)));
    transport->completions[1](net::HttpResult::fromStatus(200, R"({"retCode":1,"msg":"小"})"));
    fnd::RunLoop::main().runUntil([&events] { return events.size() == 3; }, 30);

    EXPECT_EQ(events, (std::vector<std::string>{"queued before", "large", "small 小"}));
    EXPECT_EQ(onMainThread, (std::vector<bool>{true, true}));
    EXPECT_EQ(largeRows, 20000u);
}
