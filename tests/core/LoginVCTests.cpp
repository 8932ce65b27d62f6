/*
 * Exercises the sign-in screen through SignInApp, whose scripted transport answers the login,
 * code-request and dictionary endpoints. Each test scripts the replies with app.reply before the
 * tap that sends the request, then drives the screen through host::Driver and checks the screen
 * shown, what the defaults, push, chat and analytics services hold, and which requests went out.
 * The cases cover the interface file's outlets, the 60-second code countdown and its single timer,
 * the eleven-character field limit, the panel lifted over the keyboard, and every kind of sign-in
 * reply: approved, under review, refused, failed and malformed. Every test builds its own
 * SignInApp, so no state is carried from one case to the next.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "App/FAtabbarVC.h"
#include "App/IVtabbarVC.h"
#include "Core/HouseLook.h"
#include "Core/StoredUser.h"
#include "Core/ZVUser.h"
#include "Core/failVC.h"
#include "Core/personDetail.h"
#include "Core/personLog.h"
#include "Core/registerVC.h"
#include "Core/reviewSecondVC.h"
#include "Foundation/DriverAccess.h"
#include "Foundation/RunLoop.h"
#include "Foundation/UserDefaults.h"
#include "SignInApp.h"
#include "Services/PushClient.h"
#include "UI/Button.h"
#include "UI/ImageView.h"
#include "UI/InterfaceFile.h"
#include "UI/Keyboard.h"
#include "UI/Label.h"
#include "UI/NavigationBar.h"
#include "UI/Screen.h"
#include "UI/TextField.h"
#include "support/RefusedWrites.h"
#include "support/RequestEntries.h"

namespace {

// Endpoint paths as the scripted transport matches them: sign-in, code request, and the dictionary
// fetched after an approved sign-in, which carries the customer-service account.
constexpr const char* kLogin = "/user/login.json";
constexpr const char* kGetCode = "/user/getAuthCode.json";
constexpr const char* kDict = "/project/getDict.json";

// Builds an approved sign-in body by splicing the arguments into the JSON text with no escaping,
// so they must hold no quote or backslash; "checkStatus" is fixed at 2, the state these tests
// treat as approved, while 1 and 3 lead to the review and refusal screens.
std::string approvedReply(int roleId, const std::string& uid, const std::string& account, const std::string& huanxinId,
                          const std::string& huanxinPass)
{
    return R"({"retCode":1,"msg":"登录成功","data":{"user":{"uid":")" + uid + R"(","account":")" + account +
           R"(","roleId":)" + std::to_string(roleId) + R"(,"checkStatus":2,"nickname":"林投资","huanxinId":")" +
           huanxinId + R"(","huanxinPass":")" + huanxinPass + R"("}}})";
}

// A running countdown, some seconds in, with the phone number typed.
void startCountdown(SignInApp& app, const std::string& phone, double seconds)
{
    // The code request's reply is scripted before the tap, so the request succeeds and the
    // countdown starts; advancing by seconds leaves the counter at 60 minus that, for example 5
    // gives "55s后重新获取".
    app.reply(kGetCode, R"({"retCode":1,"msg":"发送成功"})");
    ASSERT_TRUE(app.driver().type("phoneNumber", phone));
    ASSERT_TRUE(app.driver().tap("获取验证码"));
    app.driver().advance(seconds);
}

// The code goes into the field named "passWord"; the default "1234" stands for any code, since the
// scripted reply decides the outcome.
void signIn(SignInApp& app, const std::string& code = "1234")
{
    ASSERT_TRUE(app.driver().type("passWord", code));
    ASSERT_TRUE(app.driver().tap("登录"));
}

bool codeButtonEnabled(SignInApp& app)
{
    // A missing button counts as disabled, so a check never dereferences a null view.
    ui::View* button = app.driver().viewNamed("yanzhengm");
    return button && host::Driver::isEnabled(*button);
}

} // namespace

TEST(LoginVCInterface, FileBindsEveryOutletAndTheSignInAction)
{
    // Each outlet pairs its name with a kind check; "centerview" accepts any view, the others must
    // be a text field, label, image view or button.
    struct Outlet { const char* name; bool (*isKind)(ui::View&); };
    const Outlet outlets[] = {
        {"centerview", [](ui::View&) { return true; }},
        {"phoneNumber", [](ui::View& v) { return dynamic_cast<ui::TextField*>(&v) != nullptr; }},
        {"passWord", [](ui::View& v) { return dynamic_cast<ui::TextField*>(&v) != nullptr; }},
        {"centerlable", [](ui::View& v) { return dynamic_cast<ui::Label*>(&v) != nullptr; }},
        {"imageView", [](ui::View& v) { return dynamic_cast<ui::ImageView*>(&v) != nullptr; }},
        {"yanzhengm", [](ui::View& v) { return dynamic_cast<ui::Button*>(&v) != nullptr; }},
        {"logaction", [](ui::View& v) { return dynamic_cast<ui::Button*>(&v) != nullptr; }},
        {"headicon", [](ui::View& v) { return dynamic_cast<ui::ImageView*>(&v) != nullptr; }},
    };
    auto file = ui::InterfaceFile::named("Core", "loginVC");
    ASSERT_TRUE(file);
    auto root = ui::View::create(ui::Screen::main().bounds());
    int signIns = 0;
    auto built = file->instantiate(*root, {{"loginAction:", [&signIns](ui::Button&) { ++signIns; }}});
    // The file must declare exactly these outlets: equal counts plus each name found once rule out
    // both missing and extra outlets.
    EXPECT_EQ(file->outletNames().size(), std::size(outlets));
    for (const Outlet& outlet : outlets) {
        SCOPED_TRACE(outlet.name);
        ASSERT_EQ(built.count(outlet.name), 1u);
        EXPECT_TRUE(outlet.isKind(*built[outlet.name]));
    }
    // "loginAction:" must be the file's only action, and a TouchUpInside on "logaction" must reach
    // the handler bound to it exactly once.
    EXPECT_EQ(file->actionNames(), std::vector<std::string>{"loginAction:"});
    auto signInButton = std::dynamic_pointer_cast<ui::Button>(built["logaction"]);
    ASSERT_TRUE(signInButton);
    signInButton->sendActions(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(signIns, 1);
}

TEST(LoginVCCountdown, RunsSixtySecondsAndASecondRunStartsAgainAtSixty)
{
    SignInApp app;
    host::Driver& driver = app.driver();
    app.reply(kGetCode, R"({"retCode":1})");
    ASSERT_TRUE(driver.type("phoneNumber", "13800000001"));
    // The second run starts from 60 again instead of carrying on from where the first ended, and
    // the button stays disabled until the full 60 seconds have passed.
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        ASSERT_TRUE(driver.tap("获取验证码"));
        EXPECT_NE(driver.viewWithText("60s后重新获取"), nullptr);
        EXPECT_FALSE(codeButtonEnabled(app));
        driver.advance(1);
        EXPECT_NE(driver.viewWithText("59s后重新获取"), nullptr);
        driver.advance(58);
        EXPECT_NE(driver.viewWithText("1s后重新获取"), nullptr);
        EXPECT_FALSE(codeButtonEnabled(app));
        driver.advance(1);
        EXPECT_TRUE(codeButtonEnabled(app));
        EXPECT_NE(driver.viewWithText("获取验证码"), nullptr);
    }
    std::vector<DecodedRequest> requests = app.sent(kGetCode);
    ASSERT_EQ(requests.size(), 2u);
    // Only the first request's entries are checked: the typed number goes as "account" and the
    // code request is sent with "type" "1".
    EXPECT_EQ(entryOf(requests, 0, "account"), "13800000001");
    EXPECT_EQ(entryOf(requests, 0, "type"), "1");
}

// The button is disabled only when the reply arrives, so two quick taps send
// two requests; both succeed, and there must still be one countdown.
TEST(LoginVCCountdown, QuickSecondRequestKeepsOneTimer)
{
    SignInApp app;
    host::Driver& driver = app.driver();
    app.reply(kGetCode, R"({"retCode":1})");
    ASSERT_TRUE(driver.type("phoneNumber", "13800000001"));
    // Counting the main run loop's timers before the taps lets the test show that two successful
    // replies add exactly one timer, not two.
    const size_t timersBefore = fnd::DriverAccess::timerCount(fnd::RunLoop::main());
    // Holding the replies keeps the button enabled, since it is disabled only when a reply
    // arrives, so both taps send a request, as the held count of 2 confirms.
    app.host.transport().setHoldsReplies(true);
    ASSERT_TRUE(driver.tap("获取验证码"));
    ASSERT_TRUE(driver.tap("获取验证码"));
    ASSERT_EQ(app.host.transport().heldCount(), 2u);
    app.host.transport().releaseAllHeld();
    driver.drain();

    EXPECT_EQ(fnd::DriverAccess::timerCount(fnd::RunLoop::main()), timersBefore + 1);
    driver.advance(1);
    EXPECT_NE(driver.viewWithText("59s后重新获取"), nullptr);
    // After 1 + 59 = 60 seconds the countdown ends, the button is enabled again and the timer
    // count returns to its starting value, so the countdown's timer is removed.
    driver.advance(59);
    EXPECT_TRUE(codeButtonEnabled(app));
    EXPECT_EQ(fnd::DriverAccess::timerCount(fnd::RunLoop::main()), timersBefore);
}

TEST(LoginVCCountdown, EmptyPhoneNumberShowsTheToastAndSendsNothingButSignInStillSends)
{
    SignInApp app;
    host::Driver& driver = app.driver();
    // The login reply is scripted only for the second half of the test: the empty number blocks
    // the code request but not the sign-in.
    app.reply(kLogin, R"({"retCode":0,"msg":"手机号错误"})");
    ASSERT_TRUE(driver.tap("获取验证码"));
    EXPECT_NE(driver.viewWithText("手机号不能为空"), nullptr);
    EXPECT_TRUE(app.sent(kGetCode).empty());

    ASSERT_TRUE(driver.type("passWord", "1234"));
    ASSERT_TRUE(driver.tap("登录"));
    std::vector<DecodedRequest> logins = app.sent(kLogin);
    ASSERT_EQ(logins.size(), 1u);
    // Sign-in does not check the number field: it sends the empty text as "account" along with the
    // typed code.
    EXPECT_EQ(entryOf(logins, 0, "account"), "");
    EXPECT_EQ(entryOf(logins, 0, "code"), "1234");
}

TEST(LoginVCEntry, ElevenCharacterLimitJudgesTheResultingText)
{
    enum class Step { Type, Paste, PasteAtStart, Delete };
    struct Case { const char* name; std::string before; Step step; std::string input; std::string after; };
    const Case cases[] = {
        {"typing stops at eleven", "", Step::Type, "138000000012", "13800000001"},
        {"a paste that fits is taken", "1380000", Step::Paste, "0001", "13800000001"},
        {"a paste that would overflow is refused", "1380000", Step::Paste, "00012", "1380000"},
        {"a paste at the start of a full field cannot overflow", "13800000001", Step::PasteAtStart, "9", "13800000001"},
        {"a deletion from a full field is allowed", "13800000001", Step::Delete, "", "1380000000"},
    };
    // Both fields keep the same eleven-character limit, so every case runs against each of them.
    for (const char* fieldName : {"phoneNumber", "passWord"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(fieldName) + ": " + c.name);
            SignInApp app;
            host::Driver& driver = app.driver();
            auto* field = driver.viewNamed<ui::TextField>(fieldName);
            ASSERT_NE(field, nullptr);
            if (!c.before.empty()) {
                ASSERT_TRUE(driver.type(*field, c.before));
            }
            // The outcome only reports whether the driver could act on the field; a refused edit
            // still succeeds, and its effect is judged by the resulting text.
            host::Outcome outcome = host::Outcome::success();
            switch (c.step) {
            case Step::Type: outcome = driver.type(*field, c.input); break;
            case Step::Paste: outcome = driver.paste(*field, c.input); break;
            case Step::PasteAtStart:
                field->setSelectedRange({0, 0});
                outcome = driver.paste(*field, c.input);
                break;
            case Step::Delete: outcome = driver.deleteBackward(*field); break;
            }
            ASSERT_TRUE(outcome) << outcome.message();
            // Cases by resulting length: twelve typed keeps eleven; seven plus a pasted four makes
            // 11 and is taken; seven plus a pasted five makes 12 and is refused whole; a full
            // field plus one at the start makes 12 and is refused; one deletion leaves 10.
            EXPECT_EQ(field->text(), c.after);
        }
    }
}

TEST(LoginVCKeyboard, LiftsThePanelOntoTheKeyboardAndDropsItWhenEditingEnds)
{
    SignInApp app;
    host::Driver& driver = app.driver();
    ui::View* panel = driver.viewNamed("centerview");
    ASSERT_NE(panel, nullptr);
    // k is the keyboard height, S the screen height, h and y the panel's height and top, all read
    // before any editing so the expected lift can be worked out.
    const double k = ui::Keyboard::kHeight;
    const double S = ui::Screen::main().bounds().height();
    const double h = panel->frame().height();
    const double y = panel->frame().y();
    // The layout puts the panel's bottom under the keyboard's top, so it must move.
    ASSERT_GT(k, S - h - y);

    ASSERT_TRUE(driver.tapNamed("phoneNumber"));
    // The panel moves up by k + h + y - S, the amount its bottom y + h lies below the keyboard's
    // top S - k; with S = 667, k = 216, h = 300 and y = 400 it moves up 249 and its bottom ends at
    // 451, the keyboard's top.
    EXPECT_EQ(panel->transform(), gfx::Transform::translation(0, -(k + h + y - S)));
    EXPECT_DOUBLE_EQ(panel->frame().maxY(), S - k);

    // Return moves on to the code field; the panel stays on the keyboard.
    ASSERT_TRUE(driver.pressReturn("phoneNumber"));
    EXPECT_TRUE(driver.viewNamed("passWord")->isFirstResponder());
    EXPECT_DOUBLE_EQ(panel->frame().maxY(), S - k);

    ASSERT_TRUE(driver.pressReturn("passWord"));
    // Return in the code field ends editing: the keyboard hides and the panel's transform goes
    // back to identity.
    EXPECT_FALSE(ui::Keyboard::shared().isVisible());
    EXPECT_TRUE(panel->transform().isIdentity());

    // A touch on the page outside the controls ends editing too.
    ASSERT_TRUE(driver.tapNamed("phoneNumber"));
    // (20, 20) is a point on the page away from the fields and buttons, used for the outside tap.
    ASSERT_TRUE(driver.tapAt({20, 20}));
    EXPECT_FALSE(ui::Keyboard::shared().isVisible());
    EXPECT_TRUE(panel->transform().isIdentity());
}

TEST(LoginVCSignIn, ApprovedSignInStoresTheUserAndOpensTheTabBarOfTheRole)
{
    struct Case { const char* name; int roleId; const char* huanxinId; const char* huanxinPass; bool investorBar; };
    const Case cases[] = {
        {"investor, role 3", 3, "hx1001", "pw1001", true},
        {"investor, role 1", 1, "hx1001", "pw1001", true},
        {"project side, role 2", 2, "hx2001", "pw2001", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SignInApp app;
        // The dictionary reply's "retCode" of 0 and its null "service_avatar" are part of the
        // case: the account is still stored, without the null entry.
        app.reply(kLogin, approvedReply(c.roleId, "u77", "13800000009", c.huanxinId, c.huanxinPass));
        app.reply(kDict, R"({"retCode":0,"data":{"huanxinVO":)"
                         R"({"service_id":"kefu","service_name":"岚鲸小秘书","service_avatar":null}}})");
        startCountdown(app, "13800000009", 5);
        // Taken before signing in, while the sign-in screen is on top with its countdown running,
        // so its release can be checked afterwards.
        std::weak_ptr<ui::ViewController> signInScreen = app.topScreen()->shared_from_this();
        signIn(app);

        ui::ViewController* root = app.window().rootViewController();
        EXPECT_EQ(dynamic_cast<IVtabbarVC*>(root) != nullptr, c.investorBar);
        EXPECT_EQ(dynamic_cast<FAtabbarVC*>(root) != nullptr, !c.investorBar);
        // Its countdown stopped with it: nothing keeps the sign-in screen alive.
        EXPECT_TRUE(signInScreen.expired());

        std::shared_ptr<personLog> stored = ZVUser::getPersonDetail();
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(stored->uid, "u77");
        EXPECT_EQ(stored->roleId, c.roleId);
        // An approved sign-in sets the push tag "t_" plus the role id and the alias "a_" plus the
        // uid, and logs into chat under the reply's "huanxinId".
        EXPECT_EQ(svc::PushClient::shared().tags(), std::set<std::string>{"t_" + std::to_string(c.roleId)});
        EXPECT_EQ(svc::PushClient::shared().alias(), "a_u77");
        EXPECT_EQ(chat::Client::shared().currentUsername(), c.huanxinId);
        // The account is kept whatever "retCode" says, without its nulls.
        EXPECT_EQ(fnd::UserDefaults::standard().objectForKey("huanxinVO"),
                  fnd::Value::parse(R"({"service_id":"kefu","service_name":"岚鲸小秘书"})"));
        const auto& events = svc::Analytics::shared().events();
        ASSERT_FALSE(events.empty());
        // The last analytics event is the sign-in, recorded with the account from the reply.
        EXPECT_EQ(events.back().name, "login");
        EXPECT_EQ(events.back().account, "13800000009");

        // The next sign-in screen of the process starts its countdown afresh.
        app.signOut();
        startCountdown(app, "13800000009", 0);
        EXPECT_NE(app.driver().viewWithText("60s后重新获取"), nullptr);
        app.driver().advance(1);
        EXPECT_NE(app.driver().viewWithText("59s后重新获取"), nullptr);
        // Runs the fresh countdown to its end before the next case begins.
        app.driver().advance(60);
    }
}

// On a disk that refuses writes the sign-in still opens the tab bar and the
// user holds for the session; the person is told that it may not last.
TEST(LoginVCSignIn, SignInOnAFullDiskHoldsForTheSessionAndIsTold)
{
    SignInApp app;
    app.reply(kLogin, approvedReply(1, "u77", "13800000009", "hx1001", "pw1001"));
    app.reply(kDict, R"({"retCode":1,"data":{}})");
    // The defaults file refuses writes from here on, so storing the signed-in user fails while the
    // sign-in itself goes through.
    RefusedWrites full(fnd::UserDefaults::filePath());
    ASSERT_TRUE(app.driver().type("phoneNumber", "13800000009"));
    signIn(app);
    EXPECT_NE(app.driver().viewWithText(kStorageFullText), nullptr);
    EXPECT_NE(dynamic_cast<IVtabbarVC*>(app.window().rootViewController()), nullptr);
    // The user is still read back, from what the session holds, even though nothing reached the
    // file.
    std::shared_ptr<personLog> stored = ZVUser::getPersonDetail();
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->uid, "u77");
}

// Automatic log-in goes on only once a messaging log-in worked; after a failed
// one, the next sign-in must try again.
TEST(LoginVCSignIn, MessagingAutomaticLogInIsSwitchedOnOnlyAfterASuccessfulLogIn)
{
    struct Case { const char* name; const char* password; bool autoLogin; size_t logInsAfterTwoSignIns; };
    // The chat password "pw1001" is accepted by the test hub and "wrong" is refused; the sign-in
    // itself succeeds in both cases.
    const Case cases[] = {
        {"log-in works", "pw1001", true, 1},
        {"log-in refused", "wrong", false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SignInApp app;
        app.reply(kLogin, approvedReply(3, "u1001", "13800000001", "hx1001", c.password));
        app.reply(kDict, R"({"retCode":1,"data":{}})");
        ASSERT_TRUE(app.driver().type("phoneNumber", "13800000001"));
        signIn(app);
        // Signed in either way.
        EXPECT_NE(dynamic_cast<IVtabbarVC*>(app.window().rootViewController()), nullptr);
        EXPECT_EQ(chat::Client::shared().isAutoLogin(), c.autoLogin);

        app.signOut();
        ASSERT_TRUE(app.driver().type("phoneNumber", "13800000001"));
        signIn(app);
        const std::vector<std::string>& actions = app.hub->actions();
        // With automatic log-in on, the second sign-in adds no chat log-in, so one in all; after a
        // refused one each sign-in tries again, giving two.
        EXPECT_EQ(static_cast<size_t>(std::count(actions.begin(), actions.end(), "login")), c.logInsAfterTwoSignIns);
    }
}

TEST(LoginVCSignIn, ApplicationUnderReviewOrRefusedOpensItsScreenAndStoresNobody)
{
    struct Case { const char* name; int checkStatus; bool opensReview; bool opensFail; const char* backButton; };
    // "checkStatus" 1 opens reviewSecondVC and 3 opens failVC, each with its own back button
    // title.
    const Case cases[] = {
        {"under review", 1, true, false, "返回登录"},
        {"refused", 3, false, true, "返回"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SignInApp app;
        host::Driver& driver = app.driver();
        // "weixin" is absent: it must read as the empty text, never "(null)".
        app.reply(kLogin, R"({"retCode":1,"data":{"user":{"checkStatus":)" + std::to_string(c.checkStatus) +
                              R"(,"status":1,"nickname":"林投资","organization":"蓝海资本","account":"13800000004"}}})");
        startCountdown(app, "13800000004", 5);
        signIn(app);

        auto* review = dynamic_cast<reviewSecondVC*>(app.topScreen());
        auto* refused = dynamic_cast<failVC*>(app.topScreen());
        EXPECT_EQ(review != nullptr, c.opensReview);
        EXPECT_EQ(refused != nullptr, c.opensFail);
        // Neither state stores a user: only the screen's model carries the reply's details.
        EXPECT_EQ(ZVUser::getPersonDetail(), nullptr);
        const std::shared_ptr<personDetail>& model = review ? review->pdModel() : refused->pdModel();
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->nickname, "林投资");
        EXPECT_EQ(model->checkStatus, c.checkStatus);
        EXPECT_EQ(model->weixin, "");
        // The review and refusal screens show the flow's navigation bar, which the sign-in screen
        // keeps hidden.
        EXPECT_FALSE(app.flow()->isNavigationBarHidden());
        EXPECT_EQ(driver.screenText().find("(null)"), std::string::npos);

        // Back on the sign-in screen the countdown has been handed over.
        ASSERT_TRUE(driver.tap(c.backButton));
        driver.advance(1);
        ASSERT_NE(dynamic_cast<loginVC*>(app.topScreen()), nullptr);
        // Back on sign-in about six seconds after the code request, the button is already enabled,
        // and a new tap starts again at 60.
        EXPECT_TRUE(codeButtonEnabled(app));
        ASSERT_TRUE(driver.tap("获取验证码"));
        EXPECT_NE(driver.viewWithText("60s后重新获取"), nullptr);
        driver.advance(1);
        EXPECT_NE(driver.viewWithText("59s后重新获取"), nullptr);
        // Lets the new countdown run out before the next case.
        driver.advance(60);
    }
}

TEST(LoginVCSignIn, FailedReplyShowsTheAlertAndKeepsEverything)
{
    struct Case { const char* name; const char* body; const char* message; };
    const Case cases[] = {
        {"retCode 0", R"({"retCode":0,"msg":"验证码错误"})", "验证码错误"},
        // No message to show: no empty alert either.
        {"a body that is not JSON", "<html>502</html>", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SignInApp app;
        host::Driver& driver = app.driver();
        app.reply(kLogin, c.body);
        ASSERT_TRUE(driver.type("phoneNumber", "13800000001"));
        signIn(app, "9999");

        std::optional<host::AlertInfo> alert = driver.currentAlert();
        // An alert appears exactly when there is a message to show, so the body that is not JSON
        // produces none.
        ASSERT_EQ(alert.has_value(), c.message != nullptr);
        if (alert) {
            EXPECT_EQ(alert->title, "提示");
            EXPECT_EQ(alert->message.value_or(""), c.message);
            EXPECT_EQ(alert->buttonTitles, std::vector<std::string>{"确定"});
            ASSERT_TRUE(driver.pressAlertButton("确定"));
            driver.advance(0.3);
        }

        // A failed sign-in keeps both typed texts, stores no user and leaves the sign-in screen on
        // top.
        EXPECT_EQ(host::Driver::text(*driver.viewNamed("phoneNumber")), "13800000001");
        EXPECT_EQ(host::Driver::text(*driver.viewNamed("passWord")), "9999");
        EXPECT_EQ(ZVUser::getPersonDetail(), nullptr);
        EXPECT_NE(dynamic_cast<loginVC*>(app.topScreen()), nullptr);
    }
}

// A second tap while the sign-in is on its way sends nothing; once the reply
// was handled, or the request failed on the way, the button works again.
TEST(LoginVCSignIn, SecondTapWhileSigningInSendsNothingMore)
{
    struct Case { const char* name; bool transportFails; };
    const Case cases[] = {{"reply handled", false}, {"transport failure", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SignInApp app;
        host::Driver& driver = app.driver();
        // One case fails in the transport and the other returns a refusal that is handled, so the
        // button is shown to recover after both.
        if (c.transportFails)
            app.host.transport().on(actionIs(kLogin), ScriptedTransport::fail("connection refused"));
        else
            app.reply(kLogin, R"({"retCode":0,"msg":"验证码错误"})");
        ASSERT_TRUE(driver.type("phoneNumber", "13800000001"));
        ASSERT_TRUE(driver.type("passWord", "1234"));

        app.host.transport().setHoldsReplies(true);
        ASSERT_TRUE(driver.tap("登录"));
        ASSERT_TRUE(driver.tap("登录"));
        // The second tap comes while the first request is still held, and only one login request
        // is sent.
        EXPECT_EQ(app.sent(kLogin).size(), 1u);

        app.host.transport().setHoldsReplies(false);
        app.host.transport().releaseAllHeld();
        driver.drain();
        if (!c.transportFails) {
            // The refusal's alert must be dismissed before the sign-in button is tapped again.
            ASSERT_TRUE(driver.pressAlertButton("确定"));
            driver.advance(0.3);
        }
        ASSERT_TRUE(driver.tap("登录"));
        // Once the first request has finished, either way, a new tap sends a second request.
        EXPECT_EQ(app.sent(kLogin).size(), 2u);
    }
}

// A role the application has no tab bar for is no usable sign-in: the screen
// says so in its own words (not the server's success "msg"), stores nobody and
// stops a running code countdown.
TEST(LoginVCSignIn, ApprovedReplyWithUnknownRoleIsRefusedAndStoresNobody)
{
    SignInApp app;
    host::Driver& driver = app.driver();
    app.reply(kGetCode, R"({"retCode":1})");
    // Role 5 has no tab bar in the role mapping, so this otherwise approved reply must be refused.
    app.reply(kLogin, approvedReply(5, "u5", "13800000005", "hx1001", "pw1001"));
    ASSERT_TRUE(driver.type("phoneNumber", "13800000005"));
    ASSERT_TRUE(driver.tap("获取验证码"));
    ASSERT_FALSE(codeButtonEnabled(app));
    signIn(app);

    std::optional<host::AlertInfo> alert = driver.currentAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, "提示");
    // The alert carries the screen's own text, not the reply's "msg" of "登录成功".
    EXPECT_EQ(alert->message, "账号类型有误，请联系客服");
    // The refusal stops the running countdown: the button is enabled and no "60s后重新获取" label
    // remains.
    EXPECT_TRUE(codeButtonEnabled(app));
    EXPECT_EQ(driver.viewWithText("60s后重新获取"), nullptr);
    EXPECT_EQ(ZVUser::getPersonDetail(), nullptr);
    EXPECT_NE(dynamic_cast<loginVC*>(app.topScreen()), nullptr);
    // Nothing of an approved sign-in follows: no dictionary request, no analytics event and no
    // chat action.
    EXPECT_TRUE(app.sent(kDict).empty());
    EXPECT_TRUE(svc::Analytics::shared().events().empty());
    EXPECT_TRUE(app.hub->actions().empty());
}

// A successful reply that opens no screen would leave the person on a running
// countdown without a word: a review state the application does not know,
// or no user at all, is refused like an unknown role and stops the countdown.
TEST(LoginVCSignIn, SuccessWithAnUnknownReviewStateOrNoUserIsRefusedAndStopsTheCountdown)
{
    struct Case {
        const char* name;
        const char* data;
    };
    // Each body is a success whose "data" cannot be used: a review state outside 1, 2 and 3, one
    // missing or of the wrong kind, a user missing, null or a text, or "data" itself a list.
    const Case cases[] = {
        {"review state 0", R"({"user":{"checkStatus":0,"uid":"u9","account":"13800000009","roleId":1}})"},
        {"review state 4", R"({"user":{"checkStatus":4,"uid":"u9","account":"13800000009","roleId":1}})"},
        {"no review state", R"({"user":{"uid":"u9","account":"13800000009","roleId":1}})"},
        {"review state a list", R"({"user":{"checkStatus":[2],"uid":"u9","account":"13800000009","roleId":1}})"},
        {"no user", R"({})"},
        {"user null", R"({"user":null})"},
        {"user a text", R"({"user":"u9"})"},
        {"data a list", R"([{"user":{"checkStatus":2}}])"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SignInApp app;
        host::Driver& driver = app.driver();
        app.reply(kLogin, std::string(R"({"retCode":1,"msg":"登录成功","data":)") + c.data + "}");
        startCountdown(app, "13800000009", 5);
        signIn(app);

        std::optional<host::AlertInfo> alert = driver.currentAlert();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->message, "账号类型有误，请联系客服");
        EXPECT_TRUE(codeButtonEnabled(app));
        driver.advance(1);
        // Five seconds were run before the sign-in and one after it; a running countdown would now
        // show "54s后重新获取", so its absence shows the countdown stopped.
        EXPECT_EQ(driver.viewWithText("54s后重新获取"), nullptr);
        EXPECT_EQ(ZVUser::getPersonDetail(), nullptr);
        EXPECT_NE(dynamic_cast<loginVC*>(app.topScreen()), nullptr);
        EXPECT_TRUE(app.sent(kDict).empty());
        EXPECT_TRUE(app.hub->actions().empty());
    }
}

// Every later request names the user by "uid" and "account": an approved
// reply without both, or with one longer than any identity (every request
// would carry it), is no usable sign-in, refused like an unknown role.
TEST(LoginVCSignIn, ApprovedReplyWithoutUidOrAccountIsRefusedAndStoresNobody)
{
    struct Case {
        const char* name;
        std::string user;
    };
    // 257 characters is longer than any identity the sign-in takes, so each field is refused at
    // that length.
    const std::string longId(257, 'u');
    // Every case fails "uid" or "account" in one way: missing, empty, null, of another JSON kind
    // or too long; the other field is always valid.
    const Case cases[] = {
        {"no uid", R"({"account":"13800000009","roleId":1,"checkStatus":2,"huanxinId":"hx1001","huanxinPass":"pw1001"})"},
        {"empty uid", R"({"uid":"","account":"13800000009","roleId":1,"checkStatus":2})"},
        {"null uid", R"({"uid":null,"account":"13800000009","roleId":1,"checkStatus":2})"},
        {"uid an object", R"({"uid":{"id":7},"account":"13800000009","roleId":1,"checkStatus":2})"},
        {"uid longer than any id", R"({"uid":")" + longId + R"(","account":"13800000009","roleId":1,"checkStatus":2})"},
        {"no account", R"({"uid":"u9","roleId":2,"checkStatus":2,"huanxinId":"hx1001","huanxinPass":"pw1001"})"},
        {"empty account", R"({"uid":"u9","account":"","roleId":2,"checkStatus":2})"},
        {"account a list", R"({"uid":"u9","account":["13800000009"],"roleId":2,"checkStatus":2})"},
        {"account longer than any id", R"({"uid":"u9","account":")" + longId + R"(","roleId":2,"checkStatus":2})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SignInApp app;
        app.reply(kLogin, std::string(R"({"retCode":1,"msg":"登录成功","data":{"user":)") + c.user + "}}");
        ASSERT_TRUE(app.driver().type("phoneNumber", "13800000009"));
        signIn(app);

        std::optional<host::AlertInfo> alert = app.driver().currentAlert();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->message, "账号类型有误，请联系客服");
        // Nothing is stored under the "USER" key, and no push tag is set.
        EXPECT_TRUE(fnd::UserDefaults::standard().objectForKey("USER").is_null());
        EXPECT_NE(dynamic_cast<loginVC*>(app.topScreen()), nullptr);
        EXPECT_TRUE(svc::PushClient::shared().tags().empty());
        EXPECT_TRUE(app.sent(kDict).empty());
        EXPECT_TRUE(svc::Analytics::shared().events().empty());
        EXPECT_TRUE(app.hub->actions().empty());
    }
}

// The customer-service account is kept for the chat screens as texts only;
// entries of any other kind are left out, the rest kept.
TEST(LoginVCSignIn, ServiceAccountIsStoredWithItsTextEntriesOnly)
{
    SignInApp app;
    app.reply(kLogin, approvedReply(1, "u77", "13800000009", "hx1001", "pw1001"));
    // Among the service entries only "service_id" is a text; a name given as an object, a null
    // avatar, a number, a list and a boolean are all left out.
    app.reply(kDict, R"({"retCode":1,"data":{"huanxinVO":{"service_id":"kefu","service_name":{"b":2},)"
                     R"("service_avatar":null,"service_level":3,"service_tags":["a"],"service_open":true}}})");
    ASSERT_TRUE(app.driver().type("phoneNumber", "13800000009"));
    signIn(app);
    EXPECT_EQ(fnd::UserDefaults::standard().objectForKey("huanxinVO"), fnd::Value::parse(R"({"service_id":"kefu"})"));
}

TEST(LoginVCRegister, SignUpLineOpensRegistrationUnderTheFlowsBar)
{
    SignInApp app;
    host::Driver& driver = app.driver();
    // The sign-up prompt is on the sign-in screen from the start, before any tap.
    EXPECT_NE(driver.viewWithText("没有账号?"), nullptr);
    ASSERT_TRUE(driver.tap("立即注册"));
    driver.advance(0.5);
    EXPECT_NE(dynamic_cast<registerVC*>(app.topScreen()), nullptr);
    // Registration shows the flow's navigation bar with its "注册" title; going back hides the bar
    // again for sign-in.
    EXPECT_FALSE(app.flow()->isNavigationBarHidden());
    EXPECT_NE(driver.viewWithText("注册"), nullptr);

    ASSERT_TRUE(driver.tapNamed(ui::NavigationBar::kBackButtonName));
    driver.advance(0.5);
    EXPECT_NE(dynamic_cast<loginVC*>(app.topScreen()), nullptr);
    EXPECT_TRUE(app.flow()->isNavigationBarHidden());
}

// Whatever the route, the flow's bar is opaque red with a white title and
// items: straight from sign-in in the application's theme red, after
// registration in the flow's red that registration leaves on it.
TEST(LoginVCSignIn, RefusedApplicationShowsARedBarWithAWhiteTitleWhateverTheRoute)
{
    struct Case { const char* name; bool visitsRegistration; gfx::Color bar; };
    // The bar's colour depends on the route: the theme red straight from sign-in, or red 229, 63,
    // 65 when registration was visited first.
    const Case cases[] = {
        {"straight from sign-in", false, HouseColors::themeRed},
        {"after registration", true, gfx::Color::rgb(229, 63, 65)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SignInApp app;
        host::Driver& driver = app.driver();
        if (c.visitsRegistration) {
            ASSERT_TRUE(driver.tap("立即注册"));
            driver.advance(0.5);
            ASSERT_TRUE(driver.tapNamed(ui::NavigationBar::kBackButtonName));
            driver.advance(0.5);
        }
        // "checkStatus" 3 makes this reply a refusal, which opens failVC.
        app.reply(kLogin, R"({"retCode":1,"data":{"user":{"checkStatus":3,"nickname":"王浩然","account":"13800000004"}}})");
        startCountdown(app, "13800000004", 1);
        signIn(app);
        driver.advance(0.5);
        ASSERT_NE(dynamic_cast<failVC*>(app.topScreen()), nullptr);

        const ui::NavigationBar& bar = app.flow()->navigationBar();
        EXPECT_EQ(bar.barTintColor(), c.bar);
        // The bar is opaque with white items, and the "审核失败" title is drawn in white.
        EXPECT_FALSE(bar.isTranslucent());
        EXPECT_EQ(bar.tintColor(), gfx::Color::white());
        ui::View* title = driver.viewWithText("审核失败");
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(host::Driver::textColor(*title), gfx::Color::white());
        // Lets the countdown started before sign-in run out before the next case.
        driver.advance(60);
    }
}

// The toast of an empty phone number, asked for while typing, shows above the keys.
TEST(LoginVCCountdown, EmptyPhoneNumberToastShowsAboveTheKeyboard)
{
    SignInApp app;
    host::Driver& driver = app.driver();
    ASSERT_TRUE(driver.tapNamed("phoneNumber"));
    ASSERT_TRUE(ui::Keyboard::shared().isVisible());
    // The code request is made while the number field is still editing, so the keyboard is up when
    // the toast appears.
    ASSERT_TRUE(driver.tap("获取验证码"));

    ui::View* toast = driver.viewWithText("手机号不能为空");
    ASSERT_NE(toast, nullptr) << "the toast is not hidden behind the keyboard";
    const gfx::Rect box = host::Driver::frameInWindow(*toast->superview());
    EXPECT_LE(box.maxY(), ui::Keyboard::shared().frame().minY());
    // The toast's container ends at or above the keyboard's top, its own top exactly 100 above it,
    // and tapping the code button does not close the keyboard.
    EXPECT_EQ(box.minY(), ui::Keyboard::shared().frame().minY() - 100);
    EXPECT_TRUE(ui::Keyboard::shared().isVisible());
}
