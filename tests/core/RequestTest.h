#pragma once
#include <memory>
#include <string>
#include <vector>
#include <gtest/gtest.h>

#include "Core/ZVUser.h"
#include "Core/personLog.h"
#include "Foundation/DispatchQueue.h"
#include "Foundation/Log.h"
#include "Foundation/RunLoop.h"
#include "Net/Transport.h"
#include "platform/TestFolder.h"
#include "support/RequestDecoder.h"
#include "support/ScriptedTransport.h"

// A fresh data folder, a scripted transport that answers every request with
// {"retCode": 1} unless a test adds a rule, and the log lines of the test.
// Background queues run on the main loop, so a drain delivers every reply.
class RequestTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fnd::DispatchQueue::setRunsInline(true);
        net::Transport::install(transport);
        transport->on([](const ScriptedTransport::Request&) { return true; },
                      ScriptedTransport::reply(R"({"retCode": 1})"));
    }
    void TearDown() override
    {
        fnd::RunLoop::main().drain();
        net::Transport::install(nullptr);
        fnd::DispatchQueue::setRunsInline(false);
    }

    // The requests sent so far, decoded as the server decodes them.
    std::vector<DecodedRequest> sent() const
    {
        std::vector<DecodedRequest> decoded;
        for (const ScriptedTransport::Request& request : transport->requests()) {
            std::optional<DecodedRequest> one = decodeRequest(request);
            EXPECT_TRUE(one.has_value()) << "undecodable request to " << request.url;
            if (one)
                decoded.push_back(*one);
        }
        return decoded;
    }

    static personLog investor()
    {
        personLog user;
        user.uid = "u1001";
        user.account = "13800000001";
        user.roleId = 1;
        user.checkStatus = 2;
        user.nickname = "李投资";
        return user;
    }

    TestFolder folder;
    std::shared_ptr<ScriptedTransport> transport = std::make_shared<ScriptedTransport>();
    std::vector<std::string> logLines;
    fnd::LogCapture capture {[this](const std::string& line) { logLines.push_back(line); }};
};
