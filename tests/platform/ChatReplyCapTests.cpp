#include <algorithm>
#include <atomic>
#include <string>
#include <vector>
#include <gtest/gtest.h>

#include "ChatPollService.h"
#include "Chat/Client.h"
#include "Chat/HttpTransport.h"
#include "Chat/ServiceAnswer.h"
#include "Foundation/Log.h"
#include "Foundation/RunLoop.h"
#include "Net/SequencedPoll.h"
#include "TestFolder.h"

namespace {

// A poll reply with one text message from the partner.
std::string pollReply(int seq, const std::string& id, const std::string& text)
{
    return fnd::Value{{"ok", true}, {"messages", {{{"seq", seq}, {"message", serviceTextMessage(id, text)}}}}}.dump();
}

} // namespace

// The first poll is answered with a valid reply just over the cap: a
// failure, read no further, and nothing of it is stored; the client polls
// again after its pause and keeps what the next reply brings.
TEST(ChatReplyCap, APollReplyOverTheCapIsAFailureAndTheClientKeepsPolling)
{
    std::atomic<int> polls{0};
    HttpTestServer http;
    acceptChatLogIns(http);
    http.server().Post("/chat/poll.json", [&polls](const httplib::Request&, httplib::Response& response) {
        switch (++polls) {
        case 1:
            response.set_content(pollReply(1, "over-the-cap", std::string(chat::kMaximumReplyBytes, 'x')),
                                 "application/json");
            break;
        case 2:
            response.set_content(pollReply(2, "after", "之后的消息"), "application/json");
            break;
        default:
            // Nothing more: the client waits its pause before asking again.
            response.status = 503;
        }
    });
    ASSERT_TRUE(http.start());
    TestFolder folder;
    std::vector<std::string> lines;
    fnd::LogCapture capture([&lines](const std::string& line) { lines.push_back(line); });
    chat::Client client(std::make_shared<chat::HttpTransport>(http.url("")));
    ASSERT_TRUE(signInAsAlice(client));

    EXPECT_TRUE(fnd::RunLoop::main().runUntil([&client] { return client.message("after").has_value(); },
                                              net::SequencedPoll::kRetrySeconds + 10))
        << "the client did not poll again after the reply over the cap";
    EXPECT_FALSE(client.message("over-the-cap").has_value()) << "a message of the reply over the cap was stored";
    EXPECT_GE(polls.load(), 2);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.find("dropped unparsed") != std::string::npos; }));
}
