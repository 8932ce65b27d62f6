#include <gtest/gtest.h>

#include <string>
#include "Core/ReplyConvention.h"
#include "UI/ViewController.h"
#include "support/ScreenTest.h"

namespace {

class ReplyConventionTest : public ScreenTest {};

// "retCode" read as an integer: any value but 0 is success, 2 and -1 too; a
// reply without a readable one fails.
TEST(ReplyConvention, EveryRetCodeButZeroIsSuccess)
{
    struct Case { const char* reply; bool succeeded; };
    const Case cases[] = {
        {R"({"retCode":1})", true},
        {R"({"retCode":2})", true},
        {R"({"retCode":-1})", true},
        {R"({"retCode":1000})", true},
        {R"({"retCode":"1"})", true},
        {R"({"retCode":"-1"})", true},
        {R"({"retCode":1.9})", true},
        {R"({"retCode":0})", false},
        {R"({"retCode":"0"})", false},
        {R"({"retCode":0.5})", false},
        {R"({"retCode":"成功"})", false},
        {R"({"retCode":null})", false},
        {R"({"retCode":true})", true},
        {R"({"msg":"成功"})", false},
        {R"([{"retCode":1}])", false},
        {R"(1)", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        std::optional<fnd::Value> reply = fnd::parseJSON(c.reply);
        ASSERT_TRUE(reply);
        EXPECT_EQ(replySucceeded(*reply), c.succeeded);
    }
    EXPECT_FALSE(replySucceeded(fnd::Value())) << "no reply at all";
}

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
