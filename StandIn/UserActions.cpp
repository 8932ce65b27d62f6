#include "Action.h"

#include <algorithm>
#include <sstream>

#include "ChinaTime.h"
#include "Reply.h"

// Sign-in, registration, profile, preference, banners and the version check.
// Every demo account signs in with the same SMS code.
namespace {

constexpr std::string_view kDemoCode = "1234";

bool isPhoneNumber(std::string_view text)
{
    return text.size() == 11 && text.front() == '1'
        && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

const std::string& phoneEntry(const RequestEntries& call, std::string_view key)
{
    const std::string& phone = call.entry(key);
    if (!isPhoneNumber(phone))
        refuse("请输入正确的11位手机号");
    return phone;
}

// Keeps an uploaded PNG in memory in place of the owner's earlier one of that
// kind, and gives its address on this server (a new one each time, so no
// cache shows the old picture). Past the uploads' budget the oldest upload of
// anyone's goes (KeptUploads).
std::string storeUpload(ActionCall& call, const std::string& owner, const char* kind)
{
    static constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";
    const std::string& content = call.file->content;
    if (content.compare(0, kPngSignature.size(), kPngSignature) != 0)
        refuse("图片必须是 PNG 格式");
    const std::string prefix = owner + "-" + kind + "-";
    std::string name = prefix + call.state.newId("") + ".png";
    call.state.uploads.keep(name, Upload {"image/png", content}, prefix);
    return call.state.base + "/uploads/" + name;
}

fnd::Value login(ReadingCall& call)
{
    const fnd::Value* user = call.state.userByAccount(phoneEntry(call, "account"));
    if (!user)
        refuse("该手机号尚未注册，请先注册");
    if (call.entry("code") != kDemoCode)
        refuse("验证码错误，请重新输入");
    return reply::succeeded("登录成功", {{"user", *user}});
}

fnd::Value getAuthCode(ReadingCall& call)
{
    phoneEntry(call, "account");
    return reply::succeeded("验证码已发送");
}

fnd::Value checkAuthCode(ReadingCall& call)
{
    phoneEntry(call, "account");
    if (call.entry("code") != kDemoCode)
        refuse("验证码错误，请重新输入");
    return reply::succeeded("验证成功");
}

// A new application, or a re-submitted one after a refusal; either way it
// waits for review again. An approved account cannot register twice.
fnd::Value registerInvestor(ActionCall& call)
{
    const std::string& account = phoneEntry(call, "account");
    if (call.entry("phone") != account)
        refuse("两次提交的手机号不一致");
    for (const char* key : {"nickname", "organization", "position"}) {
        if (call.entry(key).empty())
            refuse("请完整填写姓名、机构和职位");
    }
    fnd::Value* user = call.state.userByAccount(account);
    if (user && fnd::intValue(fnd::at(*user, "checkStatus")) == 2)
        refuse("该手机号已注册，请直接登录");
    if (!user) {
        std::string uid = call.state.newId("u");
        call.state.users.push_back(fnd::Value {
            {"uid", uid}, {"account", account}, {"roleId", 1}, {"gender", 0}, {"status", 1},
            {"tinyHeadPortrait", ""}, {"businessCard", ""}, {"huanxinId", "lj" + account},
            {"huanxinPass", "lanjing" + account.substr(7)}, {"email", ""}, {"city", ""},
            {"userInfo", ""}, {"isProjectRemind", "1"}, {"isSynchronousCalendar", "0"},
        });
        user = &call.state.users.back();
    }
    fnd::Value& applicant = *user;
    for (const char* key : {"nickname", "organization", "position", "weixin"})
        applicant[key] = call.optionalEntry(key);
    if (call.file)
        applicant["businessCard"] = storeUpload(call, fnd::textForm(applicant["uid"]), "card");
    applicant["checkStatus"] = 1;
    applicant["regTime"] = chinaTime::formatDateTime(call.nowMs);
    return reply::succeeded("提交成功，请等待审核", {{"user", applicant}});
}

// Each caller fills only the entries it changes and sends the others empty,
// so an empty entry keeps the stored value instead of erasing it.
fnd::Value updateUser(ActionCall& call)
{
    fnd::Value& user = call.caller();
    const std::string& remind = call.optionalEntry("isProjectRemind");
    if (!remind.empty() && remind != "0" && remind != "1")
        refuse("新项目提醒只能是 0 或 1");
    for (const char* key : {"organization", "city", "userInfo", "isProjectRemind", "email"}) {
        std::string value = call.optionalEntry(key);
        if (!value.empty())
            user[key] = value;
    }
    return reply::succeeded("保存成功", user);
}

fnd::Value uploadHeadPortrait(ActionCall& call)
{
    fnd::Value& user = call.caller();
    if (!call.file)
        refuse("缺少头像图片");
    user["tinyHeadPortrait"] = storeUpload(call, fnd::textForm(user["uid"]), "head");
    return reply::succeeded("上传成功", {{"tinyHeadPortrait", user["tinyHeadPortrait"]}});
}

fnd::Value getBanner(ReadingCall& call)
{
    return reply::succeeded("成功", {{"banners", call.state.banners}});
}

fnd::Value checkAppVersion(ReadingCall& call)
{
    return reply::succeeded("成功", call.state.version);
}

std::vector<std::string> splitIds(const std::string& ids)
{
    std::vector<std::string> list;
    std::stringstream stream(ids);
    for (std::string id; std::getline(stream, id, ',');) {
        if (!id.empty())
            list.push_back(id);
    }
    return list;
}

// The dictionary items of one type whose "val" is among the comma-separated
// ids, in the order of the ids; nullopt when an id names no such item.
std::optional<fnd::Value> dictItems(const DemoState& state, const std::string& ids, long type)
{
    fnd::Value items = fnd::Value::array();
    for (const std::string& id : splitIds(ids)) {
        auto item = std::find_if(state.dicts.begin(), state.dicts.end(), [&](const fnd::Value& dict) {
            return fnd::intValue(fnd::at(dict, "type")) == type && fnd::textForm(fnd::at(dict, "val")) == id;
        });
        if (item == state.dicts.end())
            return std::nullopt;
        items.push_back(*item);
    }
    return items;
}

// An investor without a preference gets the empty text as "data".
fnd::Value getFavorite(ReadingCall& call)
{
    std::string uid = fnd::textForm(fnd::at(call.investor(), "uid"));
    const fnd::Value& stored = fnd::at(call.state.favorites, uid);
    if (!stored.is_object())
        return reply::succeeded("成功", "");
    fnd::Value favorite = stored;
    favorite["fieldDicts"] = dictItems(call.state, fnd::textForm(fnd::at(stored, "fieldId")), 1).value_or(fnd::Value::array());
    favorite["cityDicts"] = dictItems(call.state, fnd::textForm(fnd::at(stored, "cityId")), 2).value_or(fnd::Value::array());
    favorite["raundDicts"] = dictItems(call.state, fnd::textForm(fnd::at(stored, "raundId")), 3).value_or(fnd::Value::array());
    return reply::succeeded("成功", favorite);
}

fnd::Value setFavorite(ActionCall& call)
{
    std::string uid = fnd::textForm(call.investor()["uid"]);
    struct IdEntry { const char* key; long type; };
    for (IdEntry ids : {IdEntry {"fieldId", 1}, IdEntry {"cityId", 2}, IdEntry {"raundId", 3}}) {
        if (!dictItems(call.state, call.entry(ids.key), ids.type))
            refuse("投资偏好中有不存在的选项");
    }
    std::optional<double> amounts[2];
    const char* amountKeys[2] = {"minAmount", "maxAmount"};
    for (int i = 0; i < 2; ++i) {
        const std::string& text = call.entry(amountKeys[i]);
        if (text.empty())
            continue;
        auto number = fnd::parseJSON(text);
        if (!number || !number->is_number() || number->get<double>() < 0)
            refuse("投资金额必须是非负数字");
        amounts[i] = number->get<double>();
    }
    if (amounts[0] && amounts[1] && *amounts[0] > *amounts[1])
        refuse("最低金额不能高于最高金额");

    // The stored record keeps its id whatever "id" the form sends back.
    const fnd::Value& stored = fnd::at(call.state.favorites, uid);
    fnd::Value favorite;
    favorite["id"] = stored.is_object() ? stored["id"] : fnd::Value(call.state.newId("fav"));
    for (const char* key : {"fieldId", "field", "raundId", "raund", "cityId", "city", "minAmount", "maxAmount", "remark"})
        favorite[key] = call.entry(key);
    call.state.favorites[uid] = favorite;
    return reply::succeeded("设置成功", favorite);
}

} // namespace

void addUserActions(ActionTable& table)
{
    table["/user/login.json"] = login;
    table["/user/getAuthCode.json"] = getAuthCode;
    table["/user/checkAuthCode.json"] = checkAuthCode;
    table["/user/register.json"] = registerInvestor;
    table["/user/updateUser.json"] = updateUser;
    table["/user/uploadHeadPortrait.json"] = uploadHeadPortrait;
    table["/user/getBanner.json"] = getBanner;
    table["/user/checkAppVersion.json"] = checkAppVersion;
    table["/user/getFavorite.json"] = getFavorite;
    table["/user/setFavorite.json"] = setFavorite;
}
