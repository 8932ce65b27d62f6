#include <memory>
#include <gtest/gtest.h>

#include "Chat/Client.h"
#include "Chat/HttpTransport.h"
#include "Foundation/Log.h"
#include "support/ChatResultCode.h"
#include "support/StandInProcess.h"

namespace {

using Code = chat::Error::Code;

} // namespace

// The messaging client over real HTTP against the stand-in's demo accounts.
TEST(StandInChatService, LogsInWithDemoAccountsAndOut)
{
    StandInProcess server;
    ASSERT_TRUE(server.isRunning()) << "standin-server did not start";
    fnd::LogCapture quiet([](const std::string&) { });

    struct Case { const char* name; const char* username; const char* password; std::optional<Code> expected; };
    const Case cases[] = {
        {"demo investor", "lj13800000001", "lanjing0001", std::nullopt},
        {"another user's password", "lj13800000001", "lanjing0002", Code::Rejected},
        {"unknown account", "lj19900000000", "lanjing0000", Code::Rejected},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        chat::Client client(std::make_shared<chat::HttpTransport>(server.base()));
        client.setTimeout(5);
        ASSERT_TRUE(client.initializeSDKWithOptions("org#app").ok());

        EXPECT_EQ(codeOf(client.login(c.username, c.password)), c.expected);
        EXPECT_EQ(client.isLoggedIn(), !c.expected);
        if (client.isLoggedIn()) {
            EXPECT_TRUE(client.logout(true).ok());
            EXPECT_FALSE(client.isLoggedIn());
        }
    }
}
