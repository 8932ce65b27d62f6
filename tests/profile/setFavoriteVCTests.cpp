#include <algorithm>
#include <memory>
#include <string>
#include <gtest/gtest.h>

#include "Core/CustomLabel.h"
#include "Core/JYZTextView.h"
#include "Profile/PerFavoriteCell.h"
#include "Profile/amountTextView.h"
#include "Profile/setFavoriteVC.h"
#include "Services/Analytics.h"
#include "UI/Label.h"
#include "UI/NavigationController.h"
#include "UI/TabBar.h"
#include "UI/TabBarController.h"
#include "UI/TextField.h"
#include "profile/ProfileTest.h"

namespace {

constexpr const char* kGetFavorite = "/user/getFavorite.json";
constexpr const char* kSetFavorite = "/user/setFavorite.json";
constexpr const char* kDict = "/project/getDict.json";

constexpr const char* kDictionary = R"({"retCode":1,"data":{"dicts":[
    {"id":"1","name":"人工智能","val":"3","type":1},
    {"id":"2","name":"企业服务","val":"7","type":1},
    {"id":"3","name":"医疗健康","val":"8","type":1},
    {"id":"4","name":"北京","val":"110100","type":2},
    {"id":"5","name":"杭州","val":"330100","type":2},
    {"id":"6","name":"A轮","val":"303","type":3},
    {"id":"7","name":"停用","val":"0","type":3}]}})";

constexpr const char* kStored = R"({"retCode":1,"data":{"id":"fav1",
    "fieldDicts":[{"id":"1","name":"人工智能","val":"3","type":1}],
    "raundDicts":[{"id":"6","name":"A轮","val":"303","type":3}],
    "cityDicts":[{"id":"4","name":"北京","val":"110100","type":2}],
    "field":"人工智能","raund":"A轮","city":"北京","remark":"偏好稳定收入","minAmount":500,"maxAmount":"10000"}})";

const char* const kEntries[] = {"id", "fieldId", "field", "raundId", "raund", "cityId", "city", "minAmount", "maxAmount", "remark"};

class SetFavoriteVCTest : public ProfileTest {
public:
    void open(const std::string& stored, long num = 0)
    {
        signIn(user(1));
        reply(kGetFavorite, stored);
        reply(kDict, kDictionary);
        form = setFavoriteVC::create();
        form->setNum(num);
        form->setBlock([this] { ++completions; });
        pushOverCentre(form);
        if (num == 1) {
            // The home list shows its bars.
            tabs().tabBar().setHidden(false);
        }
        driver().advance(1);
    }
    void save()
    {
        ASSERT_TRUE(driver().tap("保存"));
        driver().advance(1);
    }
    std::string entry(const char* key) { return lastEntry(kSetFavorite, key).value_or("(none sent)"); }
    std::string row(const char* rowText)
    {
        auto* cell = driver().viewNamed<PerFavoriteCell>(rowText);
        return cell ? cell->rightLable()->text() : "(no row)";
    }
    long recordedSaves()
    {
        const auto& events = svc::Analytics::shared().events();
        return std::count_if(events.begin(), events.end(), [](const auto& event) { return event.name == "setPreference"; });
    }

    std::shared_ptr<setFavoriteVC> form;
    int completions = 0;
};

} // namespace

TEST_F(SetFavoriteVCTest, BlankFormSavesEveryEntryEmpty)
{
    reply(kSetFavorite, R"({"retCode":1})");
    open(R"({"retCode":1,"data":""})");
    EXPECT_TRUE(shows("投资偏好"));
    for (const char* text : {"领域行业", "融资阶段", "地域", "投资金额", "至", "万"})
        EXPECT_TRUE(shows(text)) << text;
    EXPECT_EQ(form->beizhutextview()->placeholder(), "其他您要说明的");
    save();
    ASSERT_EQ(sent(kSetFavorite).size(), 1u);
    for (const char* key : kEntries)
        EXPECT_EQ(entry(key), "") << key;
}

TEST_F(SetFavoriteVCTest, LoadedPreferenceShowsAndIsSavedBack)
{
    reply(kSetFavorite, R"({"retCode":1})");
    open(kStored);
    EXPECT_EQ(row("领域行业"), "人工智能");
    EXPECT_EQ(row("融资阶段"), "A轮");
    EXPECT_EQ(row("地域"), "北京");
    EXPECT_EQ(form->am()->leftview()->text(), "500");
    EXPECT_EQ(form->am()->rightview()->text(), "10000");
    EXPECT_EQ(form->beizhutextview()->text(), "偏好稳定收入");
    save();
    const std::pair<const char*, const char*> expected[] = {
        {"id", "fav1"},   {"fieldId", "3"},      {"field", "人工智能"},  {"raundId", "303"},   {"raund", "A轮"},
        {"cityId", "110100"}, {"city", "北京"}, {"minAmount", "500"}, {"maxAmount", "10000"}, {"remark", "偏好稳定收入"}};
    for (const auto& [key, value] : expected)
        EXPECT_EQ(entry(key), value) << key;
}

// The remark typed while the preference was on its way is not overwritten.
TEST_F(SetFavoriteVCTest, RemarkTypedBeforeTheReplyIsKept)
{
    holdReplies();
    open(kStored);
    ASSERT_TRUE(driver().type("beizhutextview", "我先写的"));
    ASSERT_TRUE(driver().type("leftview", "20"));
    host.transport().releaseAllHeld();
    holdReplies(false);
    driver().advance(1);
    EXPECT_EQ(row("领域行业"), "人工智能");
    EXPECT_EQ(form->beizhutextview()->text(), "我先写的");
    reply(kSetFavorite, R"({"retCode":1})");
    save();
    EXPECT_EQ(entry("remark"), "我先写的");
    EXPECT_EQ(entry("minAmount"), "20");
    EXPECT_EQ(entry("maxAmount"), "10000");
}

TEST_F(SetFavoriteVCTest, RemarkTakesNoLineBreakAndAmountsTakeDigitsOnly)
{
    open(R"({"retCode":1,"data":""})");
    ASSERT_TRUE(driver().type("beizhutextview", "第一行"));
    ASSERT_TRUE(driver().pressReturn("beizhutextview"));
    EXPECT_EQ(form->beizhutextview()->text(), "第一行");
    EXPECT_FALSE(form->beizhutextview()->isFirstResponder());

    ASSERT_TRUE(driver().type("rightview", "1a2.3"));
    EXPECT_EQ(form->am()->rightview()->text(), "123");
    reply(kSetFavorite, R"({"retCode":1})");
    ASSERT_TRUE(driver().type("leftview", "500"));
    save();
    EXPECT_EQ(entry("minAmount"), "500") << "a lower bound above the upper one goes as typed";
    EXPECT_EQ(entry("maxAmount"), "123");
}

// "setPreference" is recorded on every tap of "保存", whatever then happens.
TEST_F(SetFavoriteVCTest, EveryTapRecordsTheEventAndAFailureKeepsTheForm)
{
    svc::Analytics::shared().start("test-key", 1, std::nullopt);
    open(R"({"retCode":1,"data":""})");
    reply(kSetFavorite, R"({"retCode":0,"msg":"最低金额不能高于最高金额"})");
    save();
    EXPECT_TRUE(alertShows("提示", "最低金额不能高于最高金额", {"确定"}));
    ASSERT_TRUE(pressAlert("确定"));
    failTransport(kSetFavorite);
    save();
    EXPECT_TRUE(noAlert());
    EXPECT_EQ(recordedSaves(), 2);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(top(), form.get());
}

// From the home list (num 1) the way back shows the bar and leaves the tab
// bar alone; from the centre it hides the bar and shows the tab bar. Only an
// accepted save calls the completion.
TEST_F(SetFavoriteVCTest, LeavingFollowsTheOpener)
{
    reply(kSetFavorite, R"({"retCode":1})");
    struct Case {
        long num;
        bool save;
        bool navigationBar;
    };
    const Case cases[] = {{1, true, true}, {1, false, true}, {0, true, false}, {0, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.num) + (c.save ? " save" : " back"));
        completions = 0;
        open(R"({"retCode":1,"data":""})", c.num);
        if (c.save) {
            save();
        } else {
            ASSERT_TRUE(driver().tapNamed("naviBack"));
            driver().advance(1);
        }
        EXPECT_NE(top(), form.get());
        EXPECT_EQ(completions, c.save ? 1 : 0);
        EXPECT_EQ(navigationBarShows(), c.navigationBar);
        EXPECT_TRUE(tabBarShows());
    }
}
