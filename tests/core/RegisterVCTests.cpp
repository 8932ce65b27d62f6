/*
 * Tests the registration screen, registerVC, inside the whole sign-in flow run by SignInApp. They
 * cover its interface file, the code request and sixty-second countdown kept by the shared
 * timeSingleton, and the code check that opens personDetailVC. They also cover failure alerts,
 * field borders, the eleven-character limit and the bar's colours. Replies are canned per path
 * with app.reply, and app.sent returns what was posted to a path, read field by field with
 * entryOf. timeSingleton outlives each SignInApp, so RegisterVCTest stops its countdown after each
 * test.
 */
#include <memory>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "Core/personDetailVC.h"
#include "Core/registerVC.h"
#include "Core/timeSingleton.h"
#include "SignInApp.h"
#include "UI/Button.h"
#include "UI/InterfaceFile.h"
#include "UI/Label.h"
#include "UI/NavigationBar.h"
#include "UI/Screen.h"
#include "UI/TextField.h"
#include "support/RequestEntries.h"

namespace {

// Paths for asking for a code and for checking one; replies are canned and sent requests looked up
// by these.
constexpr const char* kGetCode = "/user/getAuthCode.json";
constexpr const char* kCheckCode = "/user/checkAuthCode.json";
// Expected border colours for the field being edited and for the field that is not.
constexpr gfx::Color kEditingOrange = gfx::Color::rgb(255, 160, 48);
constexpr gfx::Color kLineGrey = gfx::Color::rgb(199, 199, 199);

// The sign-in flow with registration open on top.
void openRegistration(SignInApp& app)
{
    // ASSERTs in these void helpers end only the helper, not the calling test; the half-second
    // advance lets the push finish before registerVC is checked on top.
    ASSERT_TRUE(app.driver().tap("立即注册"));
    app.driver().advance(0.5);
    ASSERT_NE(dynamic_cast<registerVC*>(app.topScreen()), nullptr);
}

void back(SignInApp& app)
{
    ASSERT_TRUE(app.driver().tapNamed(ui::NavigationBar::kBackButtonName));
    app.driver().advance(0.5);
}

ui::Button* codeButton(SignInApp& app)
{
    // Found by its outlet name because its title changes during the countdown.
    return app.driver().viewNamed<ui::Button>("yanzhengma");
}

// Every test leaves the shared countdown idle, as the test host requires of timers.
class RegisterVCTest : public ::testing::Test {
protected:
    // endTime stops the shared countdown so no timer carries into the next test.
    void TearDown() override { timeSingleton::shareTime().endTime(); }
};

} // namespace

TEST(RegisterVCInterface, FileBindsEveryOutletAndTheNextStepAction)
{
    struct Outlet { const char* name; bool (*isKind)(ui::View&); };
    const Outlet outlets[] = {
        {"phoneNumbertextfield", [](ui::View& v) { return dynamic_cast<ui::TextField*>(&v) != nullptr; }},
        {"passWordtextField", [](ui::View& v) { return dynamic_cast<ui::TextField*>(&v) != nullptr; }},
        {"nextaction", [](ui::View& v) { return dynamic_cast<ui::Button*>(&v) != nullptr; }},
        {"yanzhengma", [](ui::View& v) { return dynamic_cast<ui::Button*>(&v) != nullptr; }},
        {"center", [](ui::View& v) { return dynamic_cast<ui::Label*>(&v) != nullptr; }},
    };
    auto file = ui::InterfaceFile::named("Core", "registerVC");
    ASSERT_TRUE(file);
    auto root = ui::View::create(ui::Screen::main().bounds());
    int nextSteps = 0;
    // The file is instantiated on its own, with no screen, and its "nextAction:" action is bound
    // to a counter.
    auto built = file->instantiate(*root, {{"nextAction:", [&nextSteps](ui::Button&) { ++nextSteps; }}});
    // Exactly the five listed outlets are expected, no more.
    EXPECT_EQ(file->outletNames().size(), std::size(outlets));
    for (const Outlet& outlet : outlets) {
        SCOPED_TRACE(outlet.name);
        // The name's presence is asserted first, so a missing outlet fails here before it is
        // indexed.
        ASSERT_EQ(built.count(outlet.name), 1u);
        EXPECT_TRUE(outlet.isKind(*built[outlet.name]));
    }
    EXPECT_EQ(file->actionNames(), std::vector<std::string>{"nextAction:"});
    auto next = std::dynamic_pointer_cast<ui::Button>(built["nextaction"]);
    ASSERT_TRUE(next);
    // Sending TouchUpInside directly shows the action is bound to that event.
    next->sendActions(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(nextSteps, 1);
}

TEST_F(RegisterVCTest, CodeRequestStartsTheSharedCountdownAndTheButtonReturnsAfterSixtySeconds)
{
    SignInApp app;
    host::Driver& driver = app.driver();
    app.reply(kGetCode, R"({"retCode":1})");
    openRegistration(app);
    ASSERT_TRUE(driver.type("phoneNumbertextfield", "13800000007"));
    ASSERT_TRUE(driver.tap("获取验证码"));

    std::vector<DecodedRequest> requests = app.sent(kGetCode);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(entryOf(requests, 0, "account"), "13800000007");
    // Both the code request and the check send type "2".
    EXPECT_EQ(entryOf(requests, 0, "type"), "2");
    // On success "60s后重新获取" shows at once, before any time passes, and the button is disabled.
    EXPECT_NE(driver.viewWithText("60s后重新获取"), nullptr);
    EXPECT_FALSE(host::Driver::isEnabled(*codeButton(app)));

    driver.advance(1);
    EXPECT_NE(driver.viewWithText("59s后重新获取"), nullptr);
    // Traced: 1 + 58 = 59 seconds in, the title reads 1s and the button stays disabled; one more
    // second re-enables it with its first title, and "0s" is never shown.
    driver.advance(58);
    EXPECT_NE(driver.viewWithText("1s后重新获取"), nullptr);
    EXPECT_FALSE(host::Driver::isEnabled(*codeButton(app)));
    driver.advance(1);
    EXPECT_TRUE(host::Driver::isEnabled(*codeButton(app)));
    EXPECT_EQ(codeButton(app)->currentTitle(), "获取验证码");
    EXPECT_EQ(driver.viewWithText("0s后重新获取"), nullptr);
    // A second past the end, the shared timer has stopped by itself.
    driver.advance(1);
    EXPECT_FALSE(timeSingleton::shareTime().isRunning());
}

// The wait outlives the screen that started it: a new registration screen
// takes it over and hears the seconds that are left.
TEST_F(RegisterVCTest, NewRegistrationScreenTakesTheRunningCountdownOver)
{
    SignInApp app;
    host::Driver& driver = app.driver();
    app.reply(kGetCode, R"({"retCode":1})");
    openRegistration(app);
    ASSERT_TRUE(driver.type("phoneNumbertextfield", "13800000007"));
    ASSERT_TRUE(driver.tap("获取验证码"));
    driver.advance(19.5);
    // 19.5 seconds plus back's 0.5 gives 20; leaving the screen does not stop the shared
    // countdown.
    back(app);

    // Opening adds 0.5 and the next advance 0.5 more, 21 seconds in all, so the new screen shows
    // 60 - 21 = 39s and never the full 60 or its first title; 39 seconds more reach 60 and
    // re-enable the button.
    openRegistration(app);
    EXPECT_FALSE(host::Driver::isEnabled(*codeButton(app)));
    EXPECT_EQ(driver.viewWithText("获取验证码"), nullptr);
    EXPECT_EQ(driver.viewWithText("60s后重新获取"), nullptr);
    driver.advance(0.5);
    EXPECT_NE(driver.viewWithText("39s后重新获取"), nullptr);
    driver.advance(39);
    EXPECT_TRUE(host::Driver::isEnabled(*codeButton(app)));
    EXPECT_EQ(codeButton(app)->currentTitle(), "获取验证码");
    // The extra second lets the timer stop by itself before TearDown.
    driver.advance(1);
}

// In the wait's last second "0" has been reported and nothing more will be:
// a registration screen shown then must not take over a wait that is over.
TEST_F(RegisterVCTest, ScreenShownAfterTheLastReportKeepsItsButtonUsable)
{
    SignInApp app;
    host::Driver& driver = app.driver();
    app.reply(kGetCode, R"({"retCode":1})");
    openRegistration(app);
    ASSERT_TRUE(driver.type("phoneNumbertextfield", "13800000007"));
    ASSERT_TRUE(driver.tap("获取验证码"));
    // 59.2 plus back's 0.5 plus 0.5 gives 60.2 seconds: number has reached 0, yet the timer still
    // runs.
    driver.advance(59.2);
    back(app);
    driver.advance(0.5);
    ASSERT_EQ(timeSingleton::shareTime().number, 0);
    ASSERT_TRUE(timeSingleton::shareTime().isRunning());

    // Opened at 60.7 seconds, the screen must not take the wait over; a second later the timer has
    // stopped and the button keeps its usable state and usual title.
    openRegistration(app);
    driver.advance(1);
    ASSERT_FALSE(timeSingleton::shareTime().isRunning());
    EXPECT_TRUE(host::Driver::isEnabled(*codeButton(app)));
    EXPECT_EQ(codeButton(app)->currentTitle(), "获取验证码");
    EXPECT_EQ(driver.viewWithText("0s后重新获取"), nullptr);
}

TEST_F(RegisterVCTest, FailedCodeRequestShowsTheAlertAndLeavesTheButtonUsable)
{
    SignInApp app;
    host::Driver& driver = app.driver();
    // retCode 0 is failure, and the msg text becomes the alert's message.
    app.reply(kGetCode, R"({"retCode":0,"msg":"该手机号已注册"})");
    openRegistration(app);
    ASSERT_TRUE(driver.type("phoneNumbertextfield", "13800000001"));
    ASSERT_TRUE(driver.tap("获取验证码"));

    std::optional<host::AlertInfo> alert = driver.currentAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, "提示");
    EXPECT_EQ(alert->message, "该手机号已注册");
    ASSERT_TRUE(driver.pressAlertButton("确定"));
    // After the alert closes, no countdown has started and the button keeps its title.
    driver.advance(0.3);
    EXPECT_TRUE(host::Driver::isEnabled(*codeButton(app)));
    EXPECT_NE(driver.viewWithText("获取验证码"), nullptr);
    EXPECT_EQ(driver.viewWithText("60s后重新获取"), nullptr);
    EXPECT_FALSE(timeSingleton::shareTime().isRunning());
}

// The code travels as typed: read as a number, "0123" would be checked as 123.
TEST_F(RegisterVCTest, CodeCheckSendsTheCodeAsTypedAndOpensTheFormWithThePhone)
{
    SignInApp app;
    host::Driver& driver = app.driver();
    app.reply(kGetCode, R"({"retCode":1})");
    app.reply(kCheckCode, R"({"retCode":1})");
    openRegistration(app);
    ASSERT_TRUE(driver.type("phoneNumbertextfield", "13800000007"));
    ASSERT_TRUE(driver.tap("获取验证码"));
    ASSERT_TRUE(driver.type("passWordtextField", "0123"));

    // With replies held, the second tap of "下一步" comes while the first check is still pending;
    // exactly one check may be sent.
    app.host.transport().setHoldsReplies(true);
    ASSERT_TRUE(driver.tap("下一步"));
    ASSERT_TRUE(driver.tap("下一步"));
    app.host.transport().setHoldsReplies(false);
    app.host.transport().releaseAllHeld();
    driver.advance(0.5);

    std::vector<DecodedRequest> checks = app.sent(kCheckCode);
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_EQ(entryOf(checks, 0, "account"), "13800000007");
    EXPECT_EQ(entryOf(checks, 0, "code"), "0123");
    EXPECT_EQ(entryOf(checks, 0, "type"), "2");
    // The form opened on top carries the phone number the check was sent for.
    auto* form = dynamic_cast<personDetailVC*>(app.topScreen());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->phone(), "13800000007");

    // Underneath, the registration screen still hears the countdown.
    driver.advance(9);
    // Traced: 0.5 + 9 + back's 0.5 is 10 seconds, hence "50s"; 50 seconds more re-enable the
    // button.
    back(app);
    EXPECT_NE(driver.viewWithText("50s后重新获取"), nullptr);
    driver.advance(50);
    EXPECT_TRUE(host::Driver::isEnabled(*codeButton(app)));
    driver.advance(1);
}

// The form gets the number the code was checked for, even when the field was
// changed while the check was on its way.
TEST_F(RegisterVCTest, TheFormGetsThePhoneTheCodeWasCheckedFor)
{
    SignInApp app;
    host::Driver& driver = app.driver();
    app.reply(kCheckCode, R"({"retCode":1})");
    openRegistration(app);
    ASSERT_TRUE(driver.type("phoneNumbertextfield", "13800000007"));
    ASSERT_TRUE(driver.type("passWordtextField", "1234"));
    // The reply is held so the phone field can be changed to another number before the check's
    // answer arrives.
    app.host.transport().setHoldsReplies(true);
    ASSERT_TRUE(driver.tap("下一步"));
    ASSERT_TRUE(driver.clear("phoneNumbertextfield"));
    ASSERT_TRUE(driver.type("phoneNumbertextfield", "13900000009"));
    app.host.transport().releaseAllHeld();
    driver.advance(0.5);
    auto* form = dynamic_cast<personDetailVC*>(app.topScreen());
    ASSERT_NE(form, nullptr);
    // The first number is expected, so it has to be kept when the check is sent, not read from the
    // field on reply.
    EXPECT_EQ(form->phone(), "13800000007");
}

TEST_F(RegisterVCTest, FailedCodeCheckShowsTheAlertAndStays)
{
    SignInApp app;
    host::Driver& driver = app.driver();
    app.reply(kCheckCode, R"({"retCode":0,"msg":"验证码错误"})");
    openRegistration(app);
    // Both fields are empty; the canned failure reply answers the check all the same.
    ASSERT_TRUE(driver.tap("下一步"));
    std::optional<host::AlertInfo> alert = driver.currentAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message, "验证码错误");
    EXPECT_NE(dynamic_cast<registerVC*>(app.topScreen()), nullptr);
}

TEST_F(RegisterVCTest, TheFieldBeingEditedGetsTheOrangeBorder)
{
    SignInApp app;
    host::Driver& driver = app.driver();
    openRegistration(app);
    ui::View* phone = driver.viewNamed("phoneNumbertextfield");
    ui::View* code = driver.viewNamed("passWordtextField");
    struct Step { const char* name; ui::View* focused; ui::View* other; };
    // Focus moves back and forth so each field is seen both gaining and losing the orange border.
    const Step steps[] = {{"phone", phone, code}, {"code", code, phone}, {"phone again", phone, code}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        ASSERT_TRUE(driver.tap(*step.focused));
        EXPECT_EQ(step.focused->borderColor(), kEditingOrange);
        EXPECT_EQ(step.other->borderColor(), kLineGrey);
        EXPECT_GT(step.focused->borderWidth(), 0);
    }
}

TEST_F(RegisterVCTest, ElevenCharacterLimitJudgesTheResultingText)
{
    struct Case { const char* name; std::string before; bool paste; std::string input; std::string after; };
    // Traced: typing twelve characters keeps the first eleven; pasting seven after five (12) is
    // refused whole, leaving "13800"; pasting six after five (11) is taken.
    const Case cases[] = {
        {"typing stops at eleven", "", false, "138000000012", "13800000001"},
        {"a paste that would overflow is refused", "13800", true, "0000012", "13800"},
        {"a paste that fits is taken", "13800", true, "000001", "13800000001"},
    };
    // Both fields have the same limit; each case runs on each field with a fresh app, so no text
    // carries over.
    for (const char* fieldName : {"phoneNumbertextfield", "passWordtextField"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(fieldName) + ": " + c.name);
            SignInApp app;
            host::Driver& driver = app.driver();
            openRegistration(app);
            auto* field = driver.viewNamed<ui::TextField>(fieldName);
            ASSERT_NE(field, nullptr);
            if (!c.before.empty()) {
                ASSERT_TRUE(driver.type(*field, c.before));
            }
            // A paste is judged by the whole text it would leave, while typing is cut character by
            // character.
            host::Outcome outcome = c.paste ? driver.paste(*field, c.input) : driver.type(*field, c.input);
            ASSERT_TRUE(outcome) << outcome.message();
            EXPECT_EQ(field->text(), c.after);
        }
    }
}

TEST_F(RegisterVCTest, RegistrationColoursTheFlowsBarAndReturnEndsEditing)
{
    SignInApp app;
    host::Driver& driver = app.driver();
    openRegistration(app);
    ui::NavigationBar& bar = app.flow()->navigationBar();
    EXPECT_EQ(bar.barTintColor(), gfx::Color::rgb(229, 63, 65));
    EXPECT_EQ(bar.titleTextColor(), gfx::Color::white());
    // The back-swipe gesture is off in the flow while registration is on top.
    EXPECT_FALSE(app.flow()->isInteractivePopGestureEnabled());

    ASSERT_TRUE(driver.tapNamed("phoneNumbertextfield"));
    // Return in the phone field moves focus to the code field; return there leaves nothing
    // focused.
    ASSERT_TRUE(driver.pressReturn("phoneNumbertextfield"));
    EXPECT_TRUE(driver.viewNamed("passWordtextField")->isFirstResponder());
    ASSERT_TRUE(driver.pressReturn("passWordtextField"));
    EXPECT_EQ(ui::View::firstResponder(), nullptr);
}
