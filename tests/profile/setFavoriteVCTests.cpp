#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <gtest/gtest.h>

#include "Core/CustomLabel.h"
#include "Core/JYZTextView.h"
#include "Host/EscapeKey.h"
#include "Profile/FavoriteChoicePanel.h"
#include "Profile/PerFavoriteCell.h"
#include "Profile/favoriteCell.h"
#include "Profile/amountTextView.h"
#include "Profile/setFavoriteVC.h"
#include "Services/Analytics.h"
#include "UI/CollectionView.h"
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
        reply(kGetFavorite, stored);
        openAsLoadGoes(num);
    }
    // Opens the form with whatever rule answers the preference's load.
    void openAsLoadGoes(long num = 0)
    {
        reply(kDict, kDictionary);
        openAsLoadsGo(num);
    }
    // Opens the form with whatever rules answer both loads.
    void openAsLoadsGo(long num = 0)
    {
        signIn(user(1));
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

// No preference stored (the empty text, null or no "data"): the blank form
// shows and saves with every entry empty.
TEST_F(SetFavoriteVCTest, BlankFormSavesEveryEntryEmpty)
{
    reply(kSetFavorite, R"({"retCode":1})");
    for (const char* none : {R"({"retCode":1,"data":""})", R"({"retCode":1,"data":null})", R"({"retCode":1})"}) {
        SCOPED_TRACE(none);
        open(none);
        EXPECT_TRUE(shows("投资偏好"));
        for (const char* text : {"领域行业", "融资阶段", "地域", "投资金额", "至", "万"})
            EXPECT_TRUE(shows(text)) << text;
        EXPECT_EQ(form->beizhutextview()->placeholder(), "其他您要说明的");
        const size_t before = sent(kSetFavorite).size();
        save();
        ASSERT_EQ(sent(kSetFavorite).size(), before + 1);
        for (const char* key : kEntries)
            EXPECT_EQ(entry(key), "") << key;
    }
}

// A form whose load did not arrive never saves over what the server keeps:
// "保存" sends nothing, says why (a refusal in its own words, as every
// refusal shows; otherwise that the network failed) and loads again; once
// the preference has come it saves the stored values with what was typed.
TEST_F(SetFavoriteVCTest, SaveAfterAFailedLoadSendsNothingAndLoadsAgain)
{
    constexpr const char* kNetworkToast = "网络连接失败，请稍后重试";
    struct Case {
        const char* name;
        std::function<void(SetFavoriteVCTest&)> failLoad;
        const char* refusal; // the alert's message, or none for the network's toast
    };
    const Case cases[] = {
        {"no connection", [](SetFavoriteVCTest& test) { test.failTransport(kGetFavorite); }, nullptr},
        {"502", [](SetFavoriteVCTest& test) { test.reply(kGetFavorite, "<html>Bad Gateway</html>", 502); }, nullptr},
        {"a refusal", [](SetFavoriteVCTest& test) { test.reply(kGetFavorite, R"({"retCode":0,"msg":"系统繁忙"})"); },
         "系统繁忙"},
        {"a refusal without words", [](SetFavoriteVCTest& test) { test.reply(kGetFavorite, R"({"retCode":0})"); },
         nullptr},
        {"no JSON", [](SetFavoriteVCTest& test) { test.reply(kGetFavorite, "<html>维护中</html>"); }, nullptr},
        {"a list for data", [](SetFavoriteVCTest& test) { test.reply(kGetFavorite, R"({"retCode":1,"data":[1,2]})"); },
         nullptr},
    };
    reply(kSetFavorite, R"({"retCode":1})");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t loadsBefore = sent(kGetFavorite).size();
        const size_t savesBefore = sent(kSetFavorite).size();
        completions = 0;
        c.failLoad(*this);
        openAsLoadGoes();
        EXPECT_EQ(row("领域行业"), "");
        ASSERT_TRUE(driver().type("beizhutextview", "先写的备注"));

        ASSERT_TRUE(driver().tap("保存"));
        driver().drain();
        if (c.refusal) {
            EXPECT_TRUE(alertShows("提示", c.refusal, {"确定"}));
            EXPECT_FALSE(shows(kNetworkToast)) << "a refusal is no network failure";
            ASSERT_TRUE(pressAlert("确定"));
        } else {
            EXPECT_TRUE(shows(kNetworkToast));
            EXPECT_TRUE(noAlert());
        }
        EXPECT_EQ(sent(kSetFavorite).size(), savesBefore);
        EXPECT_EQ(sent(kGetFavorite).size(), loadsBefore + 2) << "保存 loads again";
        driver().advance(3);
        EXPECT_EQ(top(), form.get());

        // The server is back: the next 保存 (which tells of the last failure
        // once more) brings the preference, the one after saves it.
        reply(kGetFavorite, kStored);
        ASSERT_TRUE(driver().tap("保存"));
        driver().advance(1);
        if (c.refusal) {
            ASSERT_TRUE(pressAlert("确定"));
        }
        EXPECT_EQ(sent(kSetFavorite).size(), savesBefore);
        EXPECT_EQ(row("领域行业"), "人工智能");
        EXPECT_EQ(form->beizhutextview()->text(), "先写的备注");
        save();
        ASSERT_EQ(sent(kSetFavorite).size(), savesBefore + 1);
        EXPECT_EQ(entry("id"), "fav1");
        EXPECT_EQ(entry("fieldId"), "3");
        EXPECT_EQ(entry("remark"), "先写的备注");
        EXPECT_EQ(completions, 1);
    }
}

// While the preference is on its way "保存" waits for it: it sends nothing,
// asks for nothing again and says nothing, for nothing has failed.
TEST_F(SetFavoriteVCTest, SaveWhileTheLoadIsOnItsWaySendsNothing)
{
    reply(kSetFavorite, R"({"retCode":1})");
    holdReplies();
    open(kStored);
    ASSERT_TRUE(driver().tap("保存"));
    driver().drain();
    EXPECT_TRUE(sent(kSetFavorite).empty());
    EXPECT_EQ(sent(kGetFavorite).size(), 1u);
    EXPECT_EQ(sent(kDict).size(), 1u);
    EXPECT_FALSE(shows("网络连接失败，请稍后重试"));
    EXPECT_TRUE(noAlert());
    host.transport().releaseAllHeld();
    holdReplies(false);
    driver().advance(1);
    save();
    EXPECT_EQ(entry("id"), "fav1");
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
    // A paste goes through the same keys: one with a letter is refused whole.
    ASSERT_TRUE(driver().paste("rightview", "9a9"));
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
    // A save whose answer was lost may have been made: the person hears so.
    loseReply(kSetFavorite);
    ASSERT_TRUE(driver().tap("保存"));
    driver().drain();
    EXPECT_TRUE(shows("网络异常，请稍后刷新查看结果"));
    driver().advance(1);
    EXPECT_EQ(recordedSaves(), 3);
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

namespace {

// The chip panel of the same form.
class FavoritePanelTest : public SetFavoriteVCTest {
public:
    FavoriteChoicePanel& panel() { return *form->backgroundview(); }
    void openRow(const char* rowText)
    {
        ASSERT_TRUE(driver().tapNamed(rowText));
        driver().advance(1);
    }
    // The chip showing `name`, once the collection has placed its cells as a drawing would.
    ui::View* chip(const std::string& name)
    {
        panel().collection->layoutIfNeeded();
        return panel().collection->viewWithVisibleText(name);
    }
    bool chipChosen(const std::string& name)
    {
        for (ui::View* view = chip(name); view; view = view->superview())
            if (auto* cell = dynamic_cast<favoriteCell*>(view))
                return cell->isSelected();
        return false;
    }
    void tapChip(const std::string& name)
    {
        ui::View* found = chip(name);
        ASSERT_NE(found, nullptr) << name;
        ASSERT_TRUE(driver().tap(*found));
    }
    void press(const char* button)
    {
        ui::View* found = chip(button);
        ASSERT_NE(found, nullptr) << button;
        ASSERT_TRUE(driver().tap(*found));
        driver().advance(1);
    }
};

} // namespace

// Opened before the dictionary arrived the panel has no chips; they come
// with the reply, and a chip whose value is 0 never shows.
TEST_F(FavoritePanelTest, ChipsComeWithTheDictionaryAndOnlyWithPositiveValues)
{
    holdReplies();
    open(R"({"retCode":1,"data":""})");
    openRow("融资阶段");
    EXPECT_TRUE(panel().isUp());
    EXPECT_EQ(panel().collection->numberOfItemsInSection(0), 0);
    EXPECT_TRUE(shows("选择融资"));
    host.transport().releaseAllHeld();
    driver().advance(1);
    EXPECT_NE(chip("A轮"), nullptr);
    EXPECT_EQ(chip("停用"), nullptr);
}

// Opened while the server is down, the form recovers with "保存", which
// loads again whatever failed: the preference fills the rows and the
// dictionary the panels, without leaving the form.
TEST_F(FavoritePanelTest, RecoveryAfterAFailedLoadBringsThePanelsTheirChoices)
{
    failTransport(kGetFavorite);
    failTransport(kDict);
    openAsLoadsGo();
    openRow("领域行业");
    EXPECT_EQ(panel().collection->numberOfItemsInSection(0), 0);
    press("取消");

    reply(kGetFavorite, kStored);
    reply(kDict, kDictionary);
    const size_t dictionaryLoads = sent(kDict).size();
    save();
    EXPECT_EQ(sent(kDict).size(), dictionaryLoads + 1) << "the recovery did not load the dictionary again";
    EXPECT_EQ(row("领域行业"), "人工智能");
    for (const auto& [rowText, chipName] : {std::pair{"领域行业", "企业服务"}, {"融资阶段", "A轮"}, {"地域", "杭州"}}) {
        SCOPED_TRACE(rowText);
        openRow(rowText);
        EXPECT_NE(chip(chipName), nullptr);
        press("取消");
    }
    EXPECT_EQ(top(), form.get());
}

// A dictionary that failed while the preference came is asked for again when
// a panel opens, and its chips come into the open panel.
TEST_F(FavoritePanelTest, APanelOpenedWithoutTheDictionaryAsksForItAgain)
{
    reply(kGetFavorite, kStored);
    failTransport(kDict);
    openAsLoadsGo();
    const size_t dictionaryLoads = sent(kDict).size();

    reply(kDict, kDictionary);
    openRow("融资阶段");
    EXPECT_EQ(sent(kDict).size(), dictionaryLoads + 1);
    EXPECT_NE(chip("A轮"), nullptr);
    openRow("地域");
    EXPECT_EQ(sent(kDict).size(), dictionaryLoads + 1) << "an arrived dictionary is not asked for again";
}

TEST_F(FavoritePanelTest, LoadedItemsLightTheirChipsByName)
{
    open(kStored);
    openRow("领域行业");
    EXPECT_TRUE(shows("选择领域"));
    EXPECT_TRUE(chipChosen("人工智能"));
    EXPECT_FALSE(chipChosen("企业服务"));
    EXPECT_FALSE(chipChosen("医疗健康"));
}

// Chips chosen one after the other are written into the row in that order,
// behind the loaded one, and saved with their values in the same order.
TEST_F(FavoritePanelTest, ConfirmWritesTheChosenNamesInOrderAndTheSaveFollows)
{
    reply(kSetFavorite, R"({"retCode":1})");
    open(kStored);
    openRow("领域行业");
    tapChip("医疗健康");
    tapChip("企业服务");
    EXPECT_TRUE(chipChosen("医疗健康"));
    EXPECT_EQ(row("领域行业"), "人工智能") << "the row waits for 确定";
    press("确定");
    EXPECT_FALSE(panel().isUp());
    EXPECT_EQ(row("领域行业"), "人工智能,医疗健康,企业服务");
    save();
    EXPECT_EQ(entry("fieldId"), "3,8,7");
    EXPECT_EQ(entry("field"), "人工智能,医疗健康,企业服务");
}

// "取消" and a touch on the backdrop beside the chips both put the choice
// back as it was when the panel opened; the next opening starts from there.
TEST_F(FavoritePanelTest, CancelAndATouchBesideTheChipsPutTheChoiceBack)
{
    open(kStored);
    for (const char* leave : {"取消", "backdrop"}) {
        SCOPED_TRACE(leave);
        openRow("领域行业");
        tapChip("企业服务");
        tapChip("人工智能");
        if (std::string(leave) == "取消") {
            press("取消");
        } else {
            ASSERT_TRUE(driver().tapAt({187, 150}));
            driver().advance(1);
        }
        EXPECT_FALSE(panel().isUp());
        EXPECT_EQ(row("领域行业"), "人工智能");
        openRow("领域行业");
        EXPECT_TRUE(chipChosen("人工智能"));
        EXPECT_FALSE(chipChosen("企业服务"));
        press("取消");
    }
}

TEST_F(FavoritePanelTest, ConfirmingNothingEmptiesTheRow)
{
    open(kStored);
    openRow("地域");
    tapChip("北京");
    EXPECT_FALSE(chipChosen("北京"));
    press("确定");
    EXPECT_EQ(row("地域"), "");
}

// Grey behind the panel until the first "确定"; clear from then on, "取消" included.
TEST_F(FavoritePanelTest, BackdropTurnsClearForGoodAtTheFirstConfirm)
{
    open(R"({"retCode":1,"data":""})");
    openRow("地域");
    EXPECT_GT(panel().backgroundColor().a, 0);
    press("取消");
    openRow("地域");
    EXPECT_GT(panel().backgroundColor().a, 0);
    press("确定");
    for (const char* row : {"领域行业", "融资阶段"}) {
        openRow(row);
        EXPECT_EQ(panel().backgroundColor(), gfx::Color::clear());
        press("取消");
    }
}

// The desktop's Esc on the open panel closes it as "取消" does: the choice
// goes back, the form keeps what was typed and stays; the next Esc leaves.
TEST_F(FavoritePanelTest, EscapeClosesThePanelAndKeepsTheForm)
{
    open(kStored);
    ASSERT_TRUE(driver().type("beizhutextview", "，改过"));
    openRow("领域行业");
    tapChip("企业服务");

    const host::Outcome escaped = host::pressEscape(driver());
    driver().advance(1);
    EXPECT_TRUE(escaped) << escaped.message();
    EXPECT_FALSE(panel().isUp());
    EXPECT_EQ(row("领域行业"), "人工智能");
    EXPECT_EQ(form->beizhutextview()->text(), "偏好稳定收入，改过");
    EXPECT_EQ(top(), form.get());

    EXPECT_TRUE(host::pressEscape(driver()));
    driver().advance(1);
    EXPECT_NE(top(), form.get());
}
