#include <gtest/gtest.h>

#include <string>
#include "Core/ReplyConvention.h"
#include "UI/ViewController.h"
#include "support/ScreenTest.h"

namespace {

class ReplyConventionTest : public ScreenTest {};

// The failure alert shows "msg" when it is a text; a "msg" of any other kind
// is no message for a person to read, so the alert shows the empty text.
TEST_F(ReplyConventionTest, FailureAlertShowsMsgOnlyWhenItIsAText)
{
    struct Case {
        const char* name;
        const char* reply;
        const char* shown;
    };
    const Case cases[] = {
        {"text", R"({"retCode":0,"msg":"验证码错误"})", "验证码错误"},
        {"empty text", R"({"retCode":0,"msg":""})", ""},
        {"object", R"({"retCode":0,"msg":{"b":2}})", ""},
        {"list", R"({"retCode":0,"msg":["验证码错误"]})", ""},
        {"number", R"({"retCode":0,"msg":404})", ""},
        {"boolean", R"({"retCode":0,"msg":true})", ""},
        {"null", R"({"retCode":0,"msg":null})", ""},
        {"missing", R"({"retCode":0})", ""},
        {"reply not an object", R"(["msg"])", ""},
    };
    auto screen = ui::ViewController::create();
    show(screen);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<fnd::Value> reply = fnd::parseJSON(c.reply);
        ASSERT_TRUE(reply);
        EXPECT_FALSE(replySucceeded(*reply));
        showFailureAlert(*screen, *reply);
        driver().advance(1);
        EXPECT_TRUE(alertShows("提示", c.shown, {"确定"}));
        EXPECT_TRUE(pressAlert("确定"));
    }
}

} // namespace
