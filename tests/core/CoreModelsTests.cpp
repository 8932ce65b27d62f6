/*
 * Tests the personLog, filterMd and personDetail models. For personLog it checks the MSCoding
 * keyed-archive round trip and the keys the archive writes. For all three it checks how
 * setValuesForKeysWithDictionary turns JSON reply values of any kind into text and integer fields.
 * json() turns test text into an fnd::Value, and fieldsOf() archives a user so that two users can
 * be compared field by field in a single EXPECT.
 */
#include <string>
#include <vector>
#include <gtest/gtest.h>

#include "Core/MSCoding.h"
#include "Core/filterMd.h"
#include "Core/personDetail.h"
#include "Core/personLog.h"
#include "Foundation/Value.h"

namespace {

fnd::Value json(const char* text)
{
    // Falls back to a default-constructed Value when parsing fails, so the models receive a
    // non-dictionary instead of a parse result.
    return fnd::parseJSON(text).value_or(fnd::Value());
}

// Sets every field to a non-default value, including a negative status and a text with an emoji,
// so a round trip that dropped or reset any field would show; userInfo stays "" to check that an
// empty text survives.
personLog everyField()
{
    personLog user;
    user.gender = 1;
    user.status = -7;
    user.checkStatus = 2;
    user.roleId = 3;
    user.uid = "u1001";
    user.account = "13800000001";
    user.tinyHeadPortrait = "http://127.0.0.1/head.png";
    user.nickname = "李投资 😀";
    user.organization = "岚鲸资本";
    user.position = "合伙人";
    user.businessCard = "http://127.0.0.1/card.png";
    user.weixin = "wx_li";
    user.huanxinId = "hx1001";
    user.huanxinPass = "pass";
    user.email = "li@example.cn";
    user.city = "上海";
    user.userInfo = "";
    user.isProjectRemind = "1";
    user.isSynchronousCalendar = "0";
    return user;
}

// All fields, through the one table that both archives and fills.
fnd::Value fieldsOf(const personLog& user)
{
    return fnd::KeyedArchiver::archivedValue(user);
}

} // namespace

TEST(personLogArchive, RoundTripKeepsEveryField)
{
    const personLog user = everyField();
    // Archives and unarchives in one step; a null result means the archive was not accepted.
    std::shared_ptr<personLog> back = MSCoding::unarchivedObject<personLog>(MSCoding::archivedValue(user));
    ASSERT_TRUE(back);
    EXPECT_EQ(fieldsOf(*back), fieldsOf(user));
    // Empty texts go into the archive as null (see the next test), so this checks that they read
    // back as "" and do not break the unarchive.
    EXPECT_EQ(back->userInfo, "");
    EXPECT_EQ(back->status, -7);
}

TEST(personLogArchive, WritesEveryFieldUnderItsUnderscoredNameWithEmptyTextsAbsent)
{
    personLog user;
    user.roleId = 2;
    user.uid = "u2002";
    fnd::Value archive = MSCoding::archivedValue(user);
    // written is compared as a sequence, so the archive must list the keys in exactly this order;
    // "$class" is left out because it is not a field.
    const std::vector<std::string> keys = {"_gender", "_status", "_checkStatus", "_roleId", "_uid", "_account",
        "_tinyHeadPortrait", "_nickname", "_organization", "_position", "_businessCard", "_weixin", "_huanxinId",
        "_huanxinPass", "_email", "_city", "_userInfo", "_isProjectRemind", "_isSynchronousCalendar"};
    std::vector<std::string> written;
    for (const auto& [key, value] : archive.items()) {
        if (key != "$class")
            written.push_back(key);
    }
    EXPECT_EQ(written, keys);
    EXPECT_EQ(archive["_roleId"], 2);
    EXPECT_EQ(archive["_gender"], 0);
    EXPECT_EQ(archive["_uid"], "u2002");
    // account was never set: its key is still written, with a null value.
    EXPECT_TRUE(archive["_account"].is_null());
}

TEST(personLogArchive, ArchiveWithoutAnIntegerFieldReadsItAsZero)
{
    fnd::Value archive = MSCoding::archivedValue(everyField());
    // Removes one integer key to show that a missing integer reads as 0 while the other fields
    // still come through.
    archive.erase("_roleId");
    std::shared_ptr<personLog> back = MSCoding::unarchivedObject<personLog>(archive);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->roleId, 0);
    EXPECT_EQ(back->uid, "u1001");
}

TEST(personLogFill, ReplyValuesOfAnyKindEndAsTextOrInteger)
{
    personLog user;
    // Numbers become their decimal text, null becomes "" or 0, true becomes "1", arrays and
    // objects become "", the text "2" becomes 2, "7abc" reads its leading digits as 7, and keys
    // with no field, such as regTime, are dropped.
    user.setValuesForKeysWithDictionary(json(R"({
        "uid": 1001, "account": 13800000001, "roleId": "2", "checkStatus": 2.0, "gender": null,
        "nickname": null, "email": true, "city": ["上海"], "userInfo": {"a": 1}, "status": "7abc",
        "regTime": "2016-12-12", "huanxinId": "hx1001", "isProjectRemind": 1
    })"));
    EXPECT_EQ(user.uid, "1001");
    EXPECT_EQ(user.account, "13800000001");
    EXPECT_EQ(user.roleId, 2);
    EXPECT_EQ(user.checkStatus, 2);
    EXPECT_EQ(user.gender, 0);
    EXPECT_EQ(user.nickname, "");
    EXPECT_EQ(user.email, "1");
    EXPECT_EQ(user.city, "");
    EXPECT_EQ(user.userInfo, "");
    EXPECT_EQ(user.status, 7);
    EXPECT_EQ(user.huanxinId, "hx1001");
    EXPECT_EQ(user.isProjectRemind, "1");

    // The filled user survives storing as it is.
    std::shared_ptr<personLog> back = MSCoding::unarchivedObject<personLog>(MSCoding::archivedValue(user));
    ASSERT_TRUE(back);
    EXPECT_EQ(fieldsOf(*back), fieldsOf(user));
}

TEST(personLogFill, ReplyThatIsNoDictionaryFillsNothing)
{
    // A number, null, an array (even one holding a uid dictionary) and a string: none is a
    // dictionary, so the user must equal a default one.
    for (const char* reply : {"1", "null", "[{\"uid\": \"u1\"}]", "\"uid\""}) {
        SCOPED_TRACE(reply);
        personLog user;
        user.setValuesForKeysWithDictionary(json(reply));
        EXPECT_EQ(fieldsOf(user), fieldsOf(personLog()));
    }
}

TEST(filterMdFill, IdFillsMyidAndTypeReadsNumbersAndTexts)
{
    // name_ holds the expected name because name is taken by the case label; myid is filled from
    // "id".
    struct Case { const char* name; const char* item; int32_t type; std::string val; std::string name_; std::string myid; };
    // type is read from a number or from a text such as "2", null gives 0 and "", and an extra key
    // such as "sort" is ignored.
    const Case cases[] = {
        {"number type and id", R"({"id": 12, "name": "医疗", "val": "med", "type": 1})", 1, "med", "医疗", "12"},
        {"text type", R"({"id": "c3", "name": "北京", "val": "110000", "type": "2"})", 2, "110000", "北京", "c3"},
        {"no id", R"({"name": "A轮", "val": "A", "type": 3, "sort": 9})", 3, "A", "A轮", ""},
        {"nulls", R"({"id": null, "name": null, "val": null, "type": null})", 0, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        filterMd item;
        item.setValuesForKeysWithDictionary(json(c.item));
        EXPECT_EQ(item.type, c.type);
        EXPECT_EQ(item.val, c.val);
        EXPECT_EQ(item.name, c.name_);
        EXPECT_EQ(item.myid, c.myid);
    }
}

TEST(personDetailFill, TakesItsKeysAndIgnoresOthers)
{
    personDetail detail;
    detail.setValuesForKeysWithDictionary(json(R"({
        "nickname": "王投资", "organization": "岚鲸", "position": "合伙人", "account": 13800000003,
        "weixin": "wx", "regTime": 1481518800000, "status": "1", "checkStatus": 3,
        "businessCard": "http://127.0.0.1/card.png", "uid": "u3", "roleId": 1
    })"));
    EXPECT_EQ(detail.nickname, "王投资");
    EXPECT_EQ(detail.account, "13800000003");
    // A numeric regTime comes out as its decimal text, and a text status "1" comes out as the
    // integer 1.
    EXPECT_EQ(detail.regTime, "1481518800000");
    EXPECT_EQ(detail.status, 1);
    EXPECT_EQ(detail.checkStatus, 3);
    EXPECT_EQ(detail.businessCard, "http://127.0.0.1/card.png");
}
