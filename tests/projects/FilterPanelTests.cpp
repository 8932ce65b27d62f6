/*
 * Drives the projects home screen's filter panel through a test host: a test serves a dictionary
 * reply, taps the filter button, chips and window buttons, then checks which query the home screen
 * sends and which views remain. The fixture serves twelve projects and the dictionary before
 * showing home, so a test starts with the home list's one query already sent. The helpers find the
 * panel by its view name, tap chips by (item, section) index path and read selection both from the
 * collection view and from each cell. Confirm and reset buttons count only while they hang
 * directly on the window. The tests cover fetching the dictionary once, waiting for glyphs, Esc,
 * confirm and reset, empty sections, stored preferences, teardown and the chip grid.
 */
#include <gtest/gtest.h>

#include "Core/AppDelegate.h"
#include "Core/HouseLook.h"
#include "Host/EscapeKey.h"
#include "Profile/setFavoriteVC.h"
#include "Projects/projectVC.h"
#include "Services/Analytics.h"
#include "UI/Button.h"
#include "UI/CollectionView.h"
#include "UI/NavigationController.h"
#include "UI/TabBar.h"
#include "UI/TabBarController.h"
#include "UI/Window.h"
#include "projects/ProjectsTest.h"
#include "support/HeldBackgroundTasks.h"

namespace {

using ui::IndexPath;
using Chips = std::vector<IndexPath>;

// Path of the dictionary request; the tests count how often it is sent and what it replies.
constexpr const char* kDict = "/project/getDict.json";
// Path of the stored preference request answered before "立即看看" applies a preference.
constexpr const char* kFavorite = "/user/getFavorite.json";
// Entries sort into panel sections by "type": type 1 fills section 0 and is sent as "fields", type
// 3 fills section 1 as "raunds", type 2 fills section 2 as "citys". For example chip(2, 2) is 杭州
// and sends citys "330100". Each section's item 0 is "不限" with value "0".
constexpr const char* kDictionary = R"({"retCode": 1, "data": {"dicts": [
    {"id": "d1", "name": "不限", "val": "0", "type": 1},
    {"id": "d2", "name": "人工智能", "val": "101", "type": 1},
    {"id": "d3", "name": "企业服务", "val": "102", "type": 1},
    {"id": "d4", "name": "医疗健康", "val": "103", "type": 1},
    {"id": "d5", "name": "不限", "val": "0", "type": 2},
    {"id": "d6", "name": "北京", "val": "110100", "type": 2},
    {"id": "d7", "name": "杭州", "val": "330100", "type": 2},
    {"id": "d8", "name": "不限", "val": "0", "type": 3},
    {"id": "d9", "name": "A轮", "val": "303", "type": 3}]}})";

// Item comes first and section second, the reverse of reading "section, row".
IndexPath chip(long item, long section)
{
    // An index path names the chip's cell in the panel's collection view.
    return IndexPath::forItem(item, section);
}

class FilterPanelTest : public ProjectsTest {
public:
    void SetUp() override
    {
        // Serving the project list first lets showHome load its first page at once.
        serveProjects(projectIds(12));
        reply(kDict, kDictionary);
        // Kept so tests can reach its navigation controller, and reset it to check that the screen
        // is freed.
        home = showHome();
    }
    // Null when no view named "filterPanel" is in the window.
    ui::CollectionView* panel() { return driver().viewNamed<ui::CollectionView>("filterPanel"); }
    bool panelOpen()
    {
        // A closed panel may still exist while hidden, so existence alone is not "open".
        ui::CollectionView* shown = panel();
        return shown && driver().isVisible(*shown);
    }
    ui::View* windowButton(const std::string& name)
    {
        // A button with the same name nested deeper, for example under a pushed form, does not
        // count.
        ui::View* button = driver().window()->viewNamed(name);
        return button && button->superview() == driver().window() ? button : nullptr;
    }
    // The ASSERTs here return only from this helper, so a failure is reported but the calling test
    // goes on.
    void openPanel()
    {
        ASSERT_TRUE(driver().tap("筛选"));
        // One animation step is needed before the panel is visible.
        driver().advance(1);
        ASSERT_TRUE(panelOpen());
    }
    void tapChip(const IndexPath& path)
    {
        // Null when the path lies outside the panel's sections or items.
        ui::CollectionViewCell* cell = panel()->cellForItemAtIndexPath(path);
        ASSERT_NE(cell, nullptr);
        ASSERT_TRUE(driver().tap(*cell));
    }
    // Index paths in the order the collection view reports them; tests compare this with choosing
    // order.
    Chips chosen() { return panel()->indexPathsForSelectedItems(); }
    bool chipLooksChosen(const IndexPath& path)
    {
        // Reads the cell's own selected state, which is what the user sees, apart from the panel's
        // selection list.
        ui::CollectionViewCell* cell = panel()->cellForItemAtIndexPath(path);
        return cell && cell->isSelected();
    }

    std::shared_ptr<projectVC> home;
};

} // namespace

TEST_F(FilterPanelTest, TheDictionaryIsAskedForOnceAndThePanelToggles)
{
    // Replies are held, so both taps happen before the dictionary arrives: only one request may go
    // out and nothing opens yet.
    holdReplies();
    ASSERT_TRUE(driver().tap("筛选"));
    ASSERT_TRUE(driver().tap("筛选"));
    EXPECT_EQ(sent(kDict).size(), 1u);
    EXPECT_FALSE(panelOpen());
    // Releasing the held reply and stopping holding lets it arrive; drain runs its handling and
    // one step plays the opening animation.
    host.transport().releaseAllHeld();
    holdReplies(false);
    driver().drain();
    driver().advance(1);
    EXPECT_TRUE(panelOpen());
    // An open panel hides the tab bar, puts the confirm button on the window and turns the filter
    // title theme red.
    EXPECT_FALSE(tabs->isTabBarVisible());
    EXPECT_NE(windowButton("makesurebutton"), nullptr);
    EXPECT_EQ(driver().textColor(*driver().viewWithText("筛选")), HouseColors::themeRed);

    // A tap on the open panel's button closes it and gives the tab bar back.
    ASSERT_TRUE(driver().tap("筛选"));
    driver().advance(1);
    EXPECT_FALSE(panelOpen());
    EXPECT_TRUE(tabs->isTabBarVisible());
    EXPECT_EQ(windowButton("makesurebutton"), nullptr);
    // Reopening uses the dictionary already received, so the request count stays at one.
    ASSERT_TRUE(driver().tap("筛选"));
    driver().advance(1);
    EXPECT_TRUE(panelOpen());
    EXPECT_EQ(sent(kDict).size(), 1u);
    // Opening changed no mode.
    EXPECT_EQ(sent(kQuery).size(), 1u);
}

// The desktop's Esc closes the open panel as the filter button does, sending
// nothing; the home list stays.
TEST_F(FilterPanelTest, EscapeClosesThePanelAsTheFilterButtonDoes)
{
    openPanel();
    // Chooses chip 2 of section 0 without confirming, so Esc has a change to discard.
    tapChip(chip(2, 0));
    const size_t queries = sent(kQuery).size();

    // Esc goes through the desktop host; the outcome carries a message when no handler took the
    // key.
    const host::Outcome escaped = host::pressEscape(driver());
    driver().advance(1);
    EXPECT_TRUE(escaped) << escaped.message();
    EXPECT_FALSE(panelOpen());
    EXPECT_TRUE(tabs->isTabBarVisible());
    EXPECT_EQ(windowButton("makesurebutton"), nullptr);
    // No query beyond those already counted, because closing is not confirming.
    EXPECT_EQ(sent(kQuery).size(), queries);
    EXPECT_EQ(home->navigationController()->topViewController(), home.get());
    // Reopened, each section holds its item 0 again: Esc dropped the unconfirmed chip.
    openPanel();
    EXPECT_EQ(chosen(), (Chips {chip(0, 0), chip(0, 1), chip(0, 2)}));
}

// The dictionary's reply opens the panel once the glyphs of its texts are
// drawn in the background; a tap on the filter button or another mode
// meanwhile decides for itself, and the glyphs' readiness then changes nothing.
TEST_F(FilterPanelTest, ThePanelOpensWhenItsGlyphsAreReadyUnlessATapDecidedMeanwhile)
{
    struct Case {
        const char* name;
        std::vector<std::string> tapsMeanwhile;
        bool opensAfter;
    };
    // Each case names the taps made while the glyph work is held, and whether the panel is open
    // after it finishes.
    const Case cases[] = {
        {"no tap", {}, true},
        {"the filter button opens it", {"筛选"}, true},
        {"a second tap closes it", {"筛选", "筛选"}, false},
        {"another mode leaves it closed", {"最新"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh home per case keeps one case's panel state out of the next.
        home = showHome();
        std::vector<std::function<void()>> held;
        // Background tasks are collected into held instead of running, so the test decides when
        // glyph preparation finishes.
        HeldBackgroundTasks holding(held);
        // std::exchange empties held before running it, so tasks queued by these tasks wait for
        // the next call.
        auto runHeld = [&] {
            for (const std::function<void()>& task : std::exchange(held, {}))
                task();
            driver().advance(1);
        };
        // The first runHeld below handles the reply; its glyph work is then queued and waits.
        ASSERT_TRUE(driver().tap("筛选"));
        runHeld(); // the reply is read; preparing the glyphs waits
        EXPECT_FALSE(panelOpen()) << "opened before its glyphs were ready";
        for (const std::string& tap : c.tapsMeanwhile) {
            ASSERT_TRUE(driver().tap(tap));
            driver().advance(1);
        }
        // Finishing the glyphs opens the panel only when no tap decided otherwise: one filter tap
        // keeps it open, a second or "最新" leaves it closed.
        runHeld();
        EXPECT_EQ(panelOpen(), c.opensAfter);
    }
}

TEST_F(FilterPanelTest, AFailedDictionaryOpensNothingAndTheNextTapAsksAgain)
{
    // retCode 0 shows the reply's msg in an alert with one "确定" button.
    reply(kDict, R"({"retCode": 0, "msg": "字典暂不可用"})");
    ASSERT_TRUE(driver().tap("筛选"));
    EXPECT_TRUE(alertShows("提示", "字典暂不可用", {"确定"}));
    ASSERT_TRUE(pressAlert("确定"));
    EXPECT_FALSE(panelOpen());
    reply(kDict, kDictionary);
    openPanel();
    // Two requests: the failed reply was not kept, so the next tap asked again.
    EXPECT_EQ(sent(kDict).size(), 2u);
}

TEST_F(FilterPanelTest, ConfirmSendsTheChosenValuesInChoosingOrderInModeThree)
{
    // Analytics is started so the confirm's "filter" event is recorded.
    svc::Analytics::shared().start("test-key", 0, std::nullopt);
    openPanel();
    EXPECT_EQ(chosen(), (Chips {chip(0, 0), chip(0, 1), chip(0, 2)}));
    EXPECT_TRUE(chipLooksChosen(chip(0, 0)));
    // Choosing 医疗健康 then 人工智能 sends fields "103,101" in that order; chip(2, 2) sends citys
    // "330100"; the untouched round section keeps item 0 and sends "0".
    tapChip(chip(3, 0));
    tapChip(chip(1, 0));
    tapChip(chip(2, 2));
    // Choosing any other chip in a section drops its item 0.
    EXPECT_FALSE(chipLooksChosen(chip(0, 0)));
    EXPECT_TRUE(chipLooksChosen(chip(3, 0)));
    ASSERT_TRUE(driver().tap(*windowButton("makesurebutton")));
    driver().advance(1);

    EXPECT_FALSE(panelOpen());
    // A confirm lists in mode "3" from page 1.
    EXPECT_EQ(lastEntry(kQuery, "type"), "3");
    EXPECT_EQ(lastEntry(kQuery, "pageNo"), "1");
    EXPECT_EQ(lastEntry(kQuery, "fields"), "103,101");
    EXPECT_EQ(lastEntry(kQuery, "raunds"), "0");
    EXPECT_EQ(lastEntry(kQuery, "citys"), "330100");
    EXPECT_EQ(svc::Analytics::shared().events().back().name, "filter");

    // Reopened after a confirm, the chips are as they were left; "最新" sends no filter.
    openPanel();
    // A confirm keeps the chosen chips for the next opening.
    EXPECT_TRUE(chipLooksChosen(chip(3, 0)));
    ASSERT_TRUE(driver().tap("最新"));
    driver().advance(1);
    // "最新" lists in mode "1" and empties the fields text.
    EXPECT_EQ(lastEntry(kQuery, "type"), "1");
    EXPECT_EQ(lastEntry(kQuery, "fields"), "");
}

TEST_F(FilterPanelTest, ClosingWithoutConfirmAndResetReturnTheChipsToTheFirstItems)
{
    // Closing by the filter button without confirming puts every section back on item 0.
    openPanel();
    tapChip(chip(2, 0));
    ASSERT_TRUE(driver().tap("筛选"));
    driver().advance(1);
    openPanel();
    EXPECT_EQ(chosen(), (Chips {chip(0, 0), chip(0, 1), chip(0, 2)}));

    tapChip(chip(1, 1));
    // Reset also returns every section to item 0 but keeps the panel open and sends no query.
    ASSERT_TRUE(driver().tap(*windowButton("resetbutton")));
    driver().advance(1);
    EXPECT_TRUE(panelOpen());
    EXPECT_EQ(chosen(), (Chips {chip(0, 0), chip(0, 1), chip(0, 2)}));
    EXPECT_TRUE(chipLooksChosen(chip(0, 1)));
    EXPECT_FALSE(chipLooksChosen(chip(1, 1)));
    EXPECT_EQ(sent(kQuery).size(), 1u);
}

TEST_F(FilterPanelTest, AnEmptySectionConfirmsWithoutReadingOutsideItsList)
{
    // No type 3 entry, so the round section has no chips at all.
    reply(kDict, R"({"retCode": 1, "data": {"dicts": [{"name": "不限", "val": "0", "type": 1},
        {"name": "北京", "val": "110100", "type": 2}]}})");
    openPanel();
    EXPECT_EQ(panel()->numberOfItemsInSection(1), 0);
    ASSERT_TRUE(driver().tap(*windowButton("makesurebutton")));
    driver().advance(1);
    EXPECT_EQ(lastEntry(kQuery, "type"), "3");
    // The empty section sends "" while the others send their item 0's value.
    EXPECT_EQ(lastEntry(kQuery, "raunds"), "");
    EXPECT_EQ(lastEntry(kQuery, "fields"), "0");
    EXPECT_EQ(lastEntry(kQuery, "citys"), "110100");
}

// "最新" and "最热" empty the filter texts: a confirm that leaves a section
// out after them sends nothing of an earlier preference for it.
TEST_F(FilterPanelTest, AModeWithoutFiltersEmptiesTheTextsAPreferenceLeft)
{
    // Again no round entries, so a confirm can give "raunds" nothing of its own.
    reply(kDict, R"({"retCode": 1, "data": {"dicts": [{"name": "不限", "val": "0", "type": 1},
        {"name": "北京", "val": "110100", "type": 2}]}})");
    // The preference's raundId "303" is sent when the preference is applied.
    reply(kFavorite, R"({"retCode": 1, "data": {"fieldId": "101", "cityId": "330100", "raundId": "303"}})");
    openPanel();
    ASSERT_TRUE(driver().tap("立即看看"));
    driver().advance(1);
    ASSERT_EQ(lastEntry(kQuery, "raunds"), "303");
    // Each mode without filters must empty the texts the preference left.
    for (const char* mode : {"最热", "最新"}) {
        SCOPED_TRACE(mode);
        ASSERT_TRUE(driver().tap(mode));
        driver().advance(1);
        // Switching mode already sends no round.
        EXPECT_EQ(lastEntry(kQuery, "raunds"), "");
        // The filter button keeps its title "偏好" until it is tapped.
        ASSERT_TRUE(driver().tap(driver().viewWithText("偏好") ? "偏好" : "筛选"));
        driver().advance(1);
        ASSERT_TRUE(panelOpen());
        ASSERT_TRUE(driver().tap(*windowButton("makesurebutton")));
        driver().advance(1);
        EXPECT_EQ(lastEntry(kQuery, "type"), "3");
        // The confirm sends "" for rounds, not the earlier "303".
        EXPECT_EQ(lastEntry(kQuery, "raunds"), "");
        EXPECT_EQ(lastEntry(kQuery, "fields"), "0");
        EXPECT_EQ(lastEntry(kQuery, "citys"), "110100");
    }
}

// The panel closed (or the user signed out) before its opening animation
// ended: no window buttons are left behind.
TEST_F(FilterPanelTest, NoWindowButtonOutlivesThePanelOrItsScreen)
{
    // Drain delivers the dictionary, so the panel begins to open and its window buttons are
    // placed.
    ASSERT_TRUE(driver().tap("筛选"));
    driver().drain();
    // Switching to "最热" before the opening animation step closes the panel; no button may stay on
    // the window.
    ASSERT_TRUE(driver().tap("最热"));
    driver().advance(1);
    EXPECT_EQ(windowButton("resetbutton"), nullptr);
    EXPECT_EQ(windowButton("makesurebutton"), nullptr);

    openPanel();
    ASSERT_NE(windowButton("makesurebutton"), nullptr);
    // A weak pointer observes the screen without keeping it alive.
    std::weak_ptr<projectVC> screen = home;
    home.reset();
    tabs.reset();
    // Showing another screen drops the last hold on the old tab controller and home screen.
    host.show(ui::NavigationController::create(ui::ViewController::create()));
    driver().advance(3);
    EXPECT_EQ(windowButton("resetbutton"), nullptr);
    EXPECT_EQ(windowButton("makesurebutton"), nullptr);
    // Expiry shows that nothing still holds the released screen.
    EXPECT_TRUE(screen.expired());
}

TEST_F(FilterPanelTest, AStoredPreferenceListsByItsIdsInModeFour)
{
    // fieldId is sent as stored, and a null raundId sends "".
    reply(kFavorite, R"({"retCode": 1, "data": {"fieldId": "101,102", "cityId": "110100", "raundId": null}})");
    openPanel();
    ASSERT_TRUE(driver().tap("立即看看"));
    driver().advance(1);
    EXPECT_FALSE(panelOpen());
    // Applying a preference turns the filter title into "偏好", in theme red.
    EXPECT_NE(driver().viewWithText("偏好"), nullptr);
    EXPECT_EQ(driver().textColor(*driver().viewWithText("偏好")), HouseColors::themeRed);
    // Listing by a preference is mode "4".
    EXPECT_EQ(lastEntry(kQuery, "type"), "4");
    EXPECT_EQ(lastEntry(kQuery, "fields"), "101,102");
    EXPECT_EQ(lastEntry(kQuery, "citys"), "110100");
    EXPECT_EQ(lastEntry(kQuery, "raunds"), "");
    EXPECT_EQ(lastEntry(kQuery, "pageNo"), "1");
    // Pulling up loads page 2 in the same mode.
    pullUp();
    EXPECT_EQ(lastEntry(kQuery, "type"), "4");
    EXPECT_EQ(lastEntry(kQuery, "pageNo"), "2");
}

TEST_F(FilterPanelTest, WithoutAPreferenceTheFormIsOfferedAndTheModeStays)
{
    // Data given as the empty text counts as no stored preference, so the question is asked.
    reply(kFavorite, R"({"retCode": 1, "data": ""})");
    openPanel();
    ASSERT_TRUE(driver().tap("立即看看"));
    EXPECT_TRUE(alertShows("提示", "还没有设置过投资偏好，是否设置", {"确定", "取消"}));
    // Cancelling keeps the panel open.
    ASSERT_TRUE(pressAlert("取消"));
    EXPECT_TRUE(panelOpen());
    // Mode 4 comes only with an applied preference: the next pull-down keeps the mode it had.
    ASSERT_TRUE(driver().tap("筛选"));
    driver().advance(1);
    // Pulling down refreshes in mode "1", the mode held before the preference question.
    pullDown();
    EXPECT_EQ(lastEntry(kQuery, "type"), "1");

    openPanel();
    ASSERT_TRUE(driver().tap("立即看看"));
    // Confirming the question pushes setFavoriteVC on the home screen's navigation controller.
    ASSERT_TRUE(pressAlert("确定"));
    driver().advance(1);
    auto* form = dynamic_cast<setFavoriteVC*>(home->navigationController()->topViewController());
    ASSERT_NE(form, nullptr);
    // num 1 is the value the panel gives the form it pushes.
    EXPECT_EQ(form->num, 1);
    // The window buttons lie behind the form.
    EXPECT_FALSE(driver().isVisible(*driver().window()->viewNamed("makesurebutton")));
    ASSERT_TRUE(form->block);
    // Calling the form's block shows "设置成功".
    form->block();
    EXPECT_NE(driver().viewWithText("设置成功"), nullptr);
    // Back on the home screen the panel and its window buttons are visible again.
    home->navigationController()->pop(false);
    driver().advance(1);
    EXPECT_TRUE(panelOpen());
    EXPECT_TRUE(driver().isVisible(*windowButton("makesurebutton")));
}

// Data that is the empty text, null or absent is no stored preference: the
// question is asked, and nothing is listed by a preference.
TEST_F(FilterPanelTest, EmptyNullOrAbsentDataIsNoStoredPreference)
{
    // Each case is one shape of data that is not a preference.
    struct Case { const char* name; const char* reply; };
    const Case cases[] = {
        {"empty text", R"({"retCode": 1, "data": ""})"},
        {"null", R"({"retCode": 1, "data": null})"},
        {"absent", R"({"retCode": 1})"},
    };
    openPanel();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing recorded requests lets the empty-query check cover only this case.
        host.transport().clearRequests();
        reply(kFavorite, c.reply);
        ASSERT_TRUE(driver().tap("立即看看"));
        EXPECT_TRUE(alertShows("提示", "还没有设置过投资偏好，是否设置", {"确定", "取消"}));
        ASSERT_TRUE(pressAlert("取消"));
        EXPECT_TRUE(panelOpen());
        EXPECT_EQ(driver().viewWithText("偏好"), nullptr);
        // No listing query went out for any of them.
        EXPECT_TRUE(sent(kQuery).empty());
    }
}

TEST_F(FilterPanelTest, ARefusedPreferenceShowsItsMessageAndChangesNothing)
{
    // A refused reply shows its msg and leaves the panel open and the title unchanged.
    reply(kFavorite, R"({"retCode": 0, "msg": "请先登录"})");
    openPanel();
    ASSERT_TRUE(driver().tap("立即看看"));
    EXPECT_TRUE(alertShows("提示", "请先登录", {"确定"}));
    ASSERT_TRUE(pressAlert("确定"));
    EXPECT_TRUE(panelOpen());
    EXPECT_EQ(driver().viewWithText("偏好"), nullptr);
}

// A section's last row of chips stands on the grid of the rows above it
// rather than packed to the left (B轮 and C轮及以后 10 px apart under a 42 px grid).
TEST_F(FilterPanelTest, EveryRowOfChipsStandsOnTheGridOfTheFirst)
{
    // Values are "0" for item 0, else 100 × type + index: type 3 index 4 (B轮) gets "304"; ids read
    // like "t3-4".
    fnd::Value dicts = fnd::Value::array();
    auto add = [&dicts](int type, const std::vector<const char*>& names) {
        for (size_t index = 0; index < names.size(); ++index)
            dicts.push_back({{"id", fnd::format("t%d-%zu", type, index)}, {"name", names[index]},
                             {"val", std::to_string(index == 0 ? 0 : 100 * type + index)}, {"type", type}});
    };
    // Nine fields, six rounds and eight cities, enough that each section wraps into a second row.
    add(1, {"不限", "人工智能", "企业服务", "医疗健康", "教育", "消费升级", "智能硬件", "文化娱乐", "农业科技"});
    add(3, {"不限", "天使轮", "Pre-A轮", "A轮", "B轮", "C轮及以后"});
    add(2, {"不限", "北京", "上海", "深圳", "杭州", "广州", "成都", "武汉"});
    reply(kDict, fnd::Value{{"retCode", 1}, {"data", {{"dicts", dicts}}}}.dump());
    openPanel();

    // Sections and items are read from the panel itself, so the check follows what it laid out.
    for (long section = 0; section < panel()->numberOfSections(); ++section) {
        SCOPED_TRACE(section);
        std::vector<gfx::Rect> chips;
        for (long item = 0; item < panel()->numberOfItemsInSection(section); ++item) {
            ui::CollectionViewCell* cell = panel()->cellForItemAtIndexPath(chip(item, section));
            ASSERT_NE(cell, nullptr);
            // Frames are in window coordinates, so chips in different rows compare directly.
            chips.push_back(host::Driver::frameInWindow(*cell));
        }
        // More than five chips, so the section wraps.
        ASSERT_GT(chips.size(), 5u);
        // The column count is the number of chips sharing the first chip's top edge.
        size_t columns = 1;
        while (columns < chips.size() && chips[columns].minY() == chips[0].minY())
            ++columns;
        ASSERT_GT(columns, 1u);
        ASSERT_LT(columns, chips.size()) << "the section has a second row";
        // Neighbouring chips in a row stand at least 5 points apart.
        EXPECT_GE(chips[1].minX() - chips[0].maxX(), 5);
        for (size_t index = columns; index < chips.size(); ++index) {
            SCOPED_TRACE(index);
            // Each chip stands at the left edge of the chip one row above it (index − columns),
            // within 0.01, and lower down.
            EXPECT_NEAR(chips[index].minX(), chips[index - columns].minX(), 0.01);
            EXPECT_GT(chips[index].minY(), chips[index - columns].minY());
        }
    }
}
