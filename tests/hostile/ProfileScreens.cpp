// The profile screens in the hostile-reply run: the personal centres, the
// preference form (its stored preference, the dictionary and the save),
// feedback, personal information (the save of either role and the portrait
// upload, the cities it asks for) and the settings' reminder switch.
#include <string>

#include "Core/ReplyConvention.h"
#include "hostile/HostileScreen.h"
#include "hostile/HostileWorld.h"

namespace {

constexpr const char* kGetFavorite = "/user/getFavorite.json";
constexpr const char* kSetFavorite = "/user/setFavorite.json";
constexpr const char* kDict = "/project/getDict.json";
constexpr const char* kFeedback = "/collection/query.json";
constexpr const char* kUpdateUser = "/user/updateUser.json";
constexpr const char* kUpload = "/user/uploadHeadPortrait.json";

constexpr const char* kDone = R"({"retCode":1,"msg":"成功"})";

constexpr const char* kDictionary =
    R"({"retCode":1,"data":{"dicts":[{"id":"1","name":"人工智能","val":"3","type":1},)"
    R"({"id":"4","name":"北京","val":"110100","type":2},{"id":"6","name":"A轮","val":"303","type":3}]}})";

constexpr const char* kStoredPreference =
    R"({"retCode":1,"data":{"id":"fav1","fieldDicts":[{"id":"1","name":"人工智能","val":"3","type":1}],)"
    R"("raundDicts":[{"id":"6","name":"A轮","val":"303","type":3}],)"
    R"("cityDicts":[{"id":"4","name":"北京","val":"110100","type":2}],)"
    R"("field":"人工智能","raund":"A轮","city":"北京","remark":"偏好稳定收入","minAmount":500,"maxAmount":"10000"}})";
constexpr const char* kNoPreference = R"({"retCode":1,"data":""})";

constexpr const char* kSaved =
    R"({"retCode":1,"msg":"保存成功","data":{"city":"杭州","userInfo":"专注早期项目","organization":"青岚创投",)"
    R"("email":"lin@example.com"}})";
constexpr const char* kUploaded = R"({"retCode":1,"data":{"tinyHeadPortrait":"http://127.0.0.1:9/heads/new.png"}})";

// The replies that store what the server confirmed.
bool succeeds(const fnd::Value& reply)
{
    return replySucceeded(reply);
}

// Only an upload that names the portrait's address stores it.
bool namesPortrait(const fnd::Value& reply)
{
    const fnd::Value& address = fnd::at(reply, "data", "tinyHeadPortrait");
    return replySucceeded(reply) && fnd::isText(address) && !fnd::displayText(address).empty();
}

void openCentreEntry(hostile::World& world, int32_t roleId, const std::string& entry)
{
    world.openTab(roleId, "我的");
    world.step(world.driver().tap(entry));
}

void openPersonalInformation(hostile::World& world, int32_t roleId)
{
    world.answer(kDict, kDictionary);
    world.openTab(roleId, "我的");
    world.step(world.driver().tapNamed(roleId == 1 ? "headImage" : "headArrow"));
}

[[maybe_unused]] const bool joined = hostile::join({
    {"profile tab, investor", {}, [](hostile::World& world, const std::string&) { world.openTab(1, "我的"); }},
    {"profile tab, project side", {}, [](hostile::World& world, const std::string&) { world.openTab(2, "我的"); }},
    {"preference form",
     {{kGetFavorite, {kStoredPreference, kNoPreference}}, {kDict, {kDictionary}}, {kSetFavorite, {kDone}}},
     [](hostile::World& world, const std::string& action) {
         world.answer(kGetFavorite, kStoredPreference);
         world.answer(kDict, kDictionary);
         openCentreEntry(world, 1, "投资偏好");
         if (action == kSetFavorite)
             world.step(world.driver().tap("保存"));
     }},
    {"feedback", {{kFeedback, {kDone}}},
     [](hostile::World& world, const std::string&) {
         openCentreEntry(world, 1, "意见反馈");
         world.step(world.driver().type("textView", "列表加载有点慢"));
         world.step(world.driver().tap("提交"));
     }},
    {"personal information, investor",
     {{kDict, {kDictionary}}, {kUpdateUser, {kSaved}, succeeds}, {kUpload, {kUploaded}, namesPortrait}},
     [](hostile::World& world, const std::string& action) {
         openPersonalInformation(world, 1);
         if (action == kUpdateUser)
             world.step(world.driver().tap("保存"));
         else if (action == kUpload)
             world.pickFromLibrary("headview");
     }},
    {"personal information, project side", {{kUpdateUser, {kSaved}, succeeds}},
     [](hostile::World& world, const std::string&) {
         openPersonalInformation(world, 2);
         world.step(world.driver().tap("保存"));
     }},
    {"settings, reminder switch", {{kUpdateUser, {kDone}, succeeds}},
     [](hostile::World& world, const std::string&) {
         openCentreEntry(world, 1, "设置");
         // The switch stores its change at once and takes it back unless the server confirms it.
         world.keepStoredUserAsNow();
         world.step(world.driver().tapNamed("reminderSwitch"));
     }},
});

} // namespace
