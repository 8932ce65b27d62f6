#include <string>
#include <gtest/gtest.h>

#include "StandInFixture.h"

using RequestLogSecretsTest = StandInTest;

// The request log shows what the application asked, but not the SMS code a
// sign-in or a code check carried: its value reads "***", the rest as sent.
TEST_F(RequestLogSecretsTest, TheSmsCodeOfASignInReadsAsHidden)
{
    const fnd::Value signIn = client.call("/user/login.json", {{"account", "13800000001"}, {"code", "1234"}});
    ASSERT_EQ(fnd::intValue(fnd::at(signIn, "retCode")), 1) << "the code itself still reached the action";
    client.call("/user/checkAuthCode.json", {{"account", "13800000002"}, {"type", "2"}, {"code", "5678"}});

    const std::vector<fnd::Value> logged = server.loggedRequests();
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_EQ(fnd::at(logged[0], "entries"), fnd::Value::parse(R"({"account":"13800000001","code":"***"})"));
    EXPECT_EQ(fnd::at(logged[1], "entries"),
              fnd::Value::parse(R"({"account":"13800000002","type":"2","code":"***"})"));
    const std::string text = server.logText();
    EXPECT_EQ(text.find("1234"), std::string::npos);
    EXPECT_EQ(text.find("5678"), std::string::npos);
}
