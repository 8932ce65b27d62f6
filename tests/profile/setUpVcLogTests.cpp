/*
 * Checks that the logged reply to a reminder-switch tap masks the messaging password but keeps the
 * other user fields.
 */
#include <algorithm>
#include <string>
#include <gtest/gtest.h>

#include "Core/personLog.h"
#include "Profile/setUpVc.h"
#include "profile/ProfileTest.h"

namespace {

constexpr const char* kUpdateUser = "/user/updateUser.json";
// Any log line containing this string shows that the password got through unmasked.
constexpr const char* kMessagingPassword = "hx-pass-7781";

using SetUpVcLogTest = ProfileTest;

} // namespace

// The reply to a flip of the reminder switch is the whole user, messaging
// password included: the log keeps the reply, with the password as "***".
TEST_F(SetUpVcLogTest, TheReminderReplyIsLoggedWithoutTheMessagingPassword)
{
    // The reply carries the password unmasked, so the checks below pass only if logging masks it.
    reply(kUpdateUser, std::string(R"({"retCode":1,"msg":"保存成功","data":{"uid":"u1001","huanxinId":"hx1001",)")
                           + R"("huanxinPass":")" + kMessagingPassword + R"(","isProjectRemind":"1"}})");
    personLog stored = user(1);
    // Stored as "0" so that the tap turns the switch on and sends an update.
    stored.isProjectRemind = "0";
    signIn(stored);
    auto screen = setUpVc::create();
    screen->setNumber(1);
    pushOverCentre(screen);
    ASSERT_TRUE(driver().tapNamed("reminderSwitch"));
    // Advancing one step lets the scripted reply arrive and be logged.
    driver().advance(1);

    auto updateLine = std::find_if(logLines.begin(), logLines.end(),
                                   [](const std::string& line) { return line.starts_with("updateUser: "); });
    ASSERT_NE(updateLine, logLines.end());
    EXPECT_NE(updateLine->find(R"("huanxinPass":"***")"), std::string::npos) << *updateLine;
    EXPECT_NE(updateLine->find(R"("huanxinId":"hx1001")"), std::string::npos) << *updateLine;
    // Every line is scanned, not only the update line, so the password must appear nowhere in the
    // log.
    for (const std::string& line : logLines)
        EXPECT_EQ(line.find(kMessagingPassword), std::string::npos) << line;
}
