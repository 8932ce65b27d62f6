// The application core's screens in the hostile-reply run: the sign-in flow
// (sign-in, registration, the verification form, the refused application and
// the review page) and the version check at launch.
#include <string>

#include "Core/ReplyConvention.h"
#include "Core/personLog.h"
#include "Graphics/Image.h"
#include "UI/PictureLibrary.h"
#include "UI/Window.h"
#include "hostile/HostileScreen.h"
#include "hostile/HostileWorld.h"

namespace {

// The API actions the screens below reach; each is also a key in the screens' action lists.
constexpr const char* kGetCode = "/user/getAuthCode.json";
constexpr const char* kLogin = "/user/login.json";
constexpr const char* kDict = "/project/getDict.json";
constexpr const char* kCheckCode = "/user/checkAuthCode.json";
constexpr const char* kRegister = "/user/register.json";
constexpr const char* kVersion = "/user/checkAppVersion.json";

constexpr const char* kCodeSent = R"({"retCode":1,"msg":"发送成功"})";
constexpr const char* kCodeChecked = R"({"retCode":1,"msg":"验证成功"})";

// A sign-in reply with this "checkStatus": 2 approved, 1 under review, 3 refused.
std::string signInReply(int checkStatus)
{
    // checkStatus is the only part that varies. The account and uid match the demo investor that
    // the end-to-end tests sign in.
    return R"({"retCode":1,"msg":"登录成功","data":{"user":{"uid":"u1001","account":"13800000001","roleId":1,)"
           R"("checkStatus":)" + std::to_string(checkStatus) +
           R"(,"status":1,"gender":1,"nickname":"林投资","organization":"蓝鲸资本","position":"合伙人",)"
           R"("weixin":"lintz","regTime":1462000000000,"businessCard":"http://127.0.0.1:9/cards/lin.png",)"
           R"("tinyHeadPortrait":"http://127.0.0.1:9/heads/lin.png","huanxinId":"hx1001","huanxinPass":"pw1001",)"
           R"("email":"lin@example.com","city":"上海","userInfo":"专注早期项目","isProjectRemind":"1"}}})";
}

constexpr const char* kDictionary =
    R"({"retCode":1,"data":{"dicts":[{"id":"1","name":"医疗","type":"field"}],)"
    R"("huanxinVO":{"service_id":"kefu","service_name":"岚鲸小秘书","service_avatar":"http://127.0.0.1:9/kefu.png"}}})";

constexpr const char* kRegistered =
    R"({"retCode":1,"msg":"提交成功","data":{"user":{"nickname":"王小明","organization":"新锐资本","position":"合伙人",)"
    R"("account":"13800000004","weixin":"wxm2016","regTime":1462000000000,"status":1,"checkStatus":1,)"
    R"("businessCard":"http://127.0.0.1:9/cards/new.png","uid":"u-77"}}})";

// updateType is spliced in as a bare number; the screen list below asks for reply forms with 1 and
// with 2.
std::string versionReply(int updateType)
{
    return R"({"retCode":1,"msg":"成功","data":{"updateType":)" + std::to_string(updateType) +
           R"(,"message":"发现新版本，请更新","newVersion":"2.1","updateVersionUrl":"http://127.0.0.1:9/update"}})";
}

// The one reply that signs a user in: approved, of a known role, naming the
// user by uid and account.
bool signsIn(const fnd::Value& reply)
{
    // A missing user gives a value whose checkStatus is not 2, so such a reply is rejected here.
    const fnd::Value& user = fnd::at(reply, "data", "user");
    if (!replySucceeded(reply) || fnd::intValue(fnd::at(user, "checkStatus")) != 2)
        return false;
    personLog person;
    person.setValuesForKeysWithDictionary(user);
    // For example, checkStatus 2 with roleId 4, or with an empty uid, does not count as a sign-in.
    return person.roleId >= 1 && person.roleId <= 3 && !person.uid.empty() && !person.account.empty();
}

void signIn(hostile::World& world)
{
    // The steps type into the phone and code fields by name, then tap the sign-in button by its
    // title; each step runs through world.step.
    world.launchSignedOut();
    world.step(world.driver().type("phoneNumber", "13800000001"));
    world.step(world.driver().type("passWord", "1234"));
    world.step(world.driver().tap("登录"));
}

// Registration as far as the verification form, its code checked.
void openVerificationForm(hostile::World& world)
{
    // Set up before launch, so the code check answers with success and the next tap leads on to
    // the verification form.
    world.answer(kCheckCode, kCodeChecked);
    world.launchSignedOut();
    world.step(world.driver().tap("立即注册"));
    world.step(world.driver().type("phoneNumbertextfield", "13800000007"));
    world.step(world.driver().type("passWordtextField", "1234"));
    world.step(world.driver().tap("下一步"));
}

void chooseCardFromLibrary(hostile::World& world, const std::string& box)
{
    // Puts exactly one solid 400 x 240 picture in the library, so picking index 0 further down
    // always finds a picture.
    ui::PictureLibrary::shared().setPictures({gfx::Image::solid({400, 240}, 0xff3366cc)});
    world.step(world.driver().tapNamed(box));
    // Taps the alert's choose-from-library button, which opens the picture library rather than the
    // camera.
    world.step(world.driver().pressAlertButton("从相册中选取"));
    world.step(world.driver().pickImage(0));
}

// Registered during static initialization; the bool is kept only so the call runs. Each screen
// gives a name, its actions with their valid replies (the sign-in ones with signsIn as the test
// for a real sign-in), and a function that reaches the action.
[[maybe_unused]] const bool joined = hostile::join({
    {"sign-in",
     {{kGetCode, {kCodeSent}}, {kLogin, {signInReply(2)}, signsIn}, {kDict, {kDictionary}}},
     [](hostile::World& world, const std::string& action) {
         // Asking for a code only needs the phone number and the get-code tap; the sign-in path is
         // not followed.
         if (action == kGetCode) {
             world.launchSignedOut();
             world.step(world.driver().type("phoneNumber", "13800000001"));
             world.step(world.driver().tap("获取验证码"));
             return;
         }
         // Both login and the dictionary fetch are reached through an approved sign-in, so login
         // is answered with status 2 first.
         world.answer(kLogin, signInReply(2));
         signIn(world);
     }},
    {"registration",
     {{kGetCode, {kCodeSent}}, {kCheckCode, {kCodeChecked}}},
     [](hostile::World& world, const std::string& action) {
         world.launchSignedOut();
         world.step(world.driver().tap("立即注册"));
         world.step(world.driver().type("phoneNumbertextfield", "13800000007"));
         // Only the last tap differs between the two actions: get-code for kGetCode, next for the
         // code check.
         world.step(world.driver().tap(action == kGetCode ? "获取验证码" : "下一步"));
     }},
    {"verification form",
     {{kRegister, {kRegistered}}},
     [](hostile::World& world, const std::string&) {
         openVerificationForm(world);
         for (const char* field : {"userNameTextField", "CompanyTextField", "positonTextField", "wexinTextField"})
             world.step(world.driver().type(field, "王小明"));
         // Ending editing before the card is chosen takes the keyboard focus off the last field.
         world.driver().window()->endEditing(true);
         chooseCardFromLibrary(world, "cardview");
         world.step(world.driver().tapNamed("readImage"));
         world.step(world.driver().tap("提交"));
     }},
    {"refused application",
     {{kLogin, {signInReply(3)}, signsIn}, {kRegister, {kRegistered}}},
     [](hostile::World& world, const std::string& action) {
         // With checkStatus 3, sign-in lands on the refused screen instead of the main one; kLogin
         // itself is met there.
         world.answer(kLogin, signInReply(3));
         signIn(world);
         // kRegister is reached only by resubmitting: tap the name field, press return in it, then
         // tap the resubmit button.
         if (action != kRegister)
             return;
         world.step(world.driver().tapNamed("name"));
         world.step(world.driver().pressReturn("name"));
         world.step(world.driver().tap("重新提交"));
     }},
    {"review page",
     {{kLogin, {signInReply(1)}, signsIn}},
     [](hostile::World& world, const std::string&) { signIn(world); }},
    {"version check at launch",
     {{kVersion, {versionReply(1), versionReply(2)}}},
     [](hostile::World& world, const std::string&) { world.launchSignedIn(1); }},
});

} // namespace
