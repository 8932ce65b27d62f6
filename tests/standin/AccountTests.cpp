#include <set>
#include <gtest/gtest.h>

#include "StandInFixture.h"

namespace {

long retCode(const fnd::Value& reply)
{
    // Reads the reply's "retCode" as an integer.
    return fnd::intValue(fnd::at(reply, "retCode"));
}

// Eight bytes of PNG signature and a little more: the server checks the signature only.
const std::string kPng = std::string("\x89PNG\r\n\x1a\n", 8) + "picture-bytes";

} // namespace

using AccountTest = StandInTest;

TEST_F(AccountTest, BannersAnswerSignedOutWithBothRedirectTypesAndServedImages)
{
    // Called with no entries at all, so signed out.
    fnd::Value reply = client.call("/user/getBanner.json");
    ASSERT_EQ(retCode(reply), 1);
    const fnd::Value& banners = fnd::at(reply, "data", "banners");
    ASSERT_EQ(banners.size(), 3u);
    std::set<long> redirectTypes;
    for (const auto& banner : banners) {
        redirectTypes.insert(fnd::intValue(fnd::at(banner, "redirectType")));
        EXPECT_GT(fnd::intValue(fnd::at(banner, "width")), 0);
        std::string image = fnd::textForm(fnd::at(banner, "imageUrl"));
        // rfind(prefix, 0) == 0 is a starts-with test. Each image must live on this server, so the
        // rest of the address is a path the client can fetch.
        ASSERT_EQ(image.rfind(server.base(), 0), 0u) << image;
        auto bytes = client.get(image.substr(server.base().size()));
        ASSERT_TRUE(bytes) << image;
        // Skips the first signature byte and checks the three letters that follow it.
        EXPECT_EQ(bytes->substr(1, 3), "PNG");
    }
    // The set collapses repeats, so the three banners must use exactly the redirect types 1 and 2
    // between them.
    EXPECT_EQ(redirectTypes, (std::set<long> {1, 2}));
}

TEST_F(AccountTest, SignInAnswersByAccountAndCode)
{
    struct Case { const char* name; std::string account; std::string code; long retCode; long checkStatus; };
    // The demo accounts 13800000001 to 13800000004 sign in with the code 1234. checkStatus is 2
    // for approved, 1 for under review and 3 for refused. A seven-digit number is not taken as a
    // phone at all.
    const Case cases[] = {
        {"approved investor", "13800000001", "1234", 1, 2},
        {"project side", "13800000002", "1234", 1, 2},
        {"application under review", "13800000003", "1234", 1, 1},
        {"refused application", "13800000004", "1234", 1, 3},
        {"wrong code", "13800000001", "4321", 0, 0},
        {"unknown number", "13912345678", "1234", 0, 0},
        {"not a phone number", "1380000", "1234", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fnd::Value reply = client.call("/user/login.json", {{"clientType", "IOS"}, {"account", c.account}, {"code", c.code}});
        EXPECT_EQ(retCode(reply), c.retCode);
        // A refusal must explain itself in "msg"; its user part is not checked.
        if (c.retCode == 0) {
            EXPECT_FALSE(fnd::displayText(fnd::at(reply, "msg")).empty());
            continue;
        }
        const fnd::Value& user = fnd::at(reply, "data", "user");
        EXPECT_EQ(fnd::intValue(fnd::at(user, "checkStatus")), c.checkStatus);
        EXPECT_EQ(fnd::at(user, "account"), c.account);
        // Each key must be present, even when its value is empty.
        for (const char* key : {"uid", "account", "roleId", "checkStatus", "gender", "status", "tinyHeadPortrait",
                                "nickname", "organization", "position", "businessCard", "weixin", "huanxinId",
                                "huanxinPass", "email", "city", "userInfo", "isProjectRemind", "isSynchronousCalendar",
                                "regTime"})
            EXPECT_TRUE(user.contains(key)) << key;
    }
}

TEST_F(AccountTest, RegistrationPutsTheApplicationUnderReview)
{
    // Entry 0 is the account and entry 5 the phone; the later reuses overwrite both together so
    // they stay equal.
    DispatcherClient::Entries form {{"account", "13912345678"}, {"nickname", "新用户"}, {"organization", "某某资本"},
                                    {"position", "分析师"}, {"weixin", "newbie"}, {"phone", "13912345678"}};
    // kPng goes up as the business card and must be served back byte for byte at the returned
    // address.
    fnd::Value reply = client.call("/user/register.json", form, kPng);
    ASSERT_EQ(retCode(reply), 1);
    const fnd::Value& user = fnd::at(reply, "data", "user");
    EXPECT_EQ(fnd::intValue(fnd::at(user, "checkStatus")), 1);
    EXPECT_FALSE(fnd::displayText(fnd::at(user, "regTime")).empty());
    std::string card = fnd::textForm(fnd::at(user, "businessCard"));
    EXPECT_EQ(client.get(card.substr(server.base().size())), kPng);

    // This sign-in sends no clientType and is still answered with the user.
    fnd::Value signIn = client.call("/user/login.json", {{"account", "13912345678"}, {"code", "1234"}});
    EXPECT_EQ(fnd::intValue(fnd::at(signIn, "data", "user", "checkStatus")), 1);

    // The refused applicant may apply again; an approved account may not.
    form[0].second = form[5].second = "13800000004";
    // The repeat registrations send no card and are still judged by the account's state alone.
    EXPECT_EQ(fnd::intValue(fnd::at(client.call("/user/register.json", form), "data", "user", "checkStatus")), 1);
    form[0].second = form[5].second = "13800000001";
    EXPECT_EQ(retCode(client.call("/user/register.json", form)), 0);
}

TEST_F(AccountTest, ProfileUpdateKeepsWhatTheFormLeftEmpty)
{
    // Organization, userInfo and email are always sent empty, and empty entries keep the stored
    // values. The first update therefore changes only the city and leaves the organization at
    // 青岚创投.
    auto update = [&](const std::string& city, const std::string& remind) {
        return client.call("/user/updateUser.json", investor({{"organization", ""}, {"city", city}, {"userInfo", ""},
                                                              {"isProjectRemind", remind}, {"email", ""}}));
    };
    fnd::Value first = update("上海", "");
    EXPECT_EQ(fnd::at(first, "data", "city"), "上海");
    EXPECT_EQ(fnd::at(first, "data", "organization"), "青岚创投");

    // The reminder switch sends only its own entry; the city stays.
    fnd::Value second = update("", "0");
    EXPECT_EQ(fnd::at(second, "data", "isProjectRemind"), "0");
    EXPECT_EQ(fnd::at(second, "data", "city"), "上海");

    // "yes" is not an accepted reminder value. The refused update leaves the stored city, which a
    // fresh sign-in still reports.
    EXPECT_EQ(retCode(update("", "yes")), 0);
    fnd::Value signIn = client.call("/user/login.json", {{"account", "13800000001"}, {"code", "1234"}});
    EXPECT_EQ(fnd::at(signIn, "data", "user", "city"), "上海");
}

TEST_F(AccountTest, HeadPortraitUploadIsServedBackAndKept)
{
    fnd::Value reply = client.call("/user/uploadHeadPortrait.json", investor(), kPng);
    ASSERT_EQ(retCode(reply), 1);
    std::string address = fnd::textForm(fnd::at(reply, "data", "tinyHeadPortrait"));
    ASSERT_EQ(address.rfind(server.base() + "/uploads/", 0), 0u) << address;
    EXPECT_EQ(client.get(address.substr(server.base().size())), kPng);

    fnd::Value signIn = client.call("/user/login.json", {{"account", "13800000001"}, {"code", "1234"}});
    EXPECT_EQ(fnd::at(signIn, "data", "user", "tinyHeadPortrait"), address);

    // Three refusals in turn: bytes without the PNG signature, no file at all, and no identity
    // entries.
    EXPECT_EQ(retCode(client.call("/user/uploadHeadPortrait.json", investor(), "GIF89a not a png")), 0);
    EXPECT_EQ(retCode(client.call("/user/uploadHeadPortrait.json", investor())), 0);
    EXPECT_EQ(retCode(client.call("/user/uploadHeadPortrait.json", {}, kPng)), 0);
}

TEST_F(AccountTest, PreferenceIsStoredWithItsDictionaryItems)
{
    // Round ids and names are comma-separated lists that pair up by position.
    DispatcherClient::Entries preference {{"id", ""}, {"fieldId", "103"}, {"field", "医疗健康"}, {"raundId", "301,302"},
                                          {"raund", "天使轮,Pre-A轮"}, {"cityId", "420100"}, {"city", "武汉"},
                                          {"minAmount", "100"}, {"maxAmount", "900"}, {"remark", "早期医疗"}};
    // A project side has no preference of its own to keep.
    EXPECT_EQ(retCode(client.call("/user/setFavorite.json", projectSide(preference))), 0);
    // The fixture's user u1005 is accepted.
    ASSERT_EQ(retCode(client.call("/user/setFavorite.json", as("u1005", "13800000005", "1", preference))), 1);

    fnd::Value stored = client.call("/user/getFavorite.json", as("u1005", "13800000005", "1"));
    const fnd::Value& data = fnd::at(stored, "data");
    EXPECT_EQ(fnd::at(data, "raundId"), "301,302");
    EXPECT_EQ(fnd::at(data, "remark"), "早期医疗");
    // Each comma-separated round id is expanded into its own dictionary entry, in the order given,
    // so entry 1 names the second round.
    ASSERT_EQ(fnd::at(data, "raundDicts").size(), 2u);
    EXPECT_EQ(fnd::at(fnd::at(data, "raundDicts"), 1).value("name", ""), "Pre-A轮");
    EXPECT_EQ(fnd::at(fnd::at(data, "cityDicts"), 0).value("val", ""), "420100");

    // Without a stored preference "data" is the empty text.
    EXPECT_EQ(fnd::at(client.call("/user/getFavorite.json", as("u1006", "13800000006", "3")), "data"), "");

    struct Case { const char* name; const char* key; const char* value; };
    // Each case changes one entry of an otherwise valid preference. For example, a minimum of 1000
    // is above the maximum of 900.
    const Case bad[] = {
        {"unknown field id", "fieldId", "999"},
        {"city id given as a round", "raundId", "110100"},
        {"amount not a number", "minAmount", "many"},
        {"minimum above maximum", "minAmount", "1000"},
    };
    for (const Case& c : bad) {
        SCOPED_TRACE(c.name);
        DispatcherClient::Entries changed = preference;
        // Replaces only the entry whose key matches; every other entry stays as in the valid
        // preference.
        for (auto& entry : changed) {
            if (entry.first == c.key)
                entry.second = c.value;
        }
        EXPECT_EQ(retCode(client.call("/user/setFavorite.json", as("u1005", "13800000005", "1", changed))), 0);
    }
}
