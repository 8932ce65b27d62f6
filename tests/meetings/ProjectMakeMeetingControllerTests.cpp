/*
 * Drives the meeting-time editor through a scripted screen host. Each test queues canned replies
 * for the city dictionary, the offered-times load and the submission, then signs in, pushes the
 * editor and advances the driver so the loads land. The fixture's open() does that setup, row()
 * fetches a cell on screen, and submitted() parses the last meetingTimes field posted. Tests then
 * tap parts, the city sheet and 提交. They check the table, the sheet's placement, alerts and the
 * sent list: rows that came with an entry first, then changed rows in the order they changed.
 */
#include <algorithm>
#include <gtest/gtest.h>

#include "Core/CustomButton.h"
#include "Core/CustomLabel.h"
#include "Core/HouseLook.h"
#include "Meetings/ProjectMakeMeetingController.h"
#include "Meetings/ProjectMeetingCell.h"
#include "Core/ClityListDatePick.h"
#include "Host/VisibleViews.h"
#include "ServiceDays.h"
#include "UI/NavigationController.h"
#include "UI/TabBarController.h"
#include "UI/Window.h"
#include "support/Found.h"
#include "support/ScreenTest.h"
#include "support/ViewQueries.h"

namespace {

// Request paths that replies are queued for and that sent requests are read back from.
constexpr const char* kDict = "/project/getDict.json";
constexpr const char* kTimes = "/meeting/getMeetingTimes.json";
constexpr const char* kSubmit = "/meeting/submitMeetingTime.json";

// Only the three type 2 entries other than 不限 become cities, in the order 北京, 上海, 杭州. So the
// wheel's first row is 北京 and its row 2 is 杭州.
constexpr const char* kCities = R"({"retCode":1,"data":{"dicts":[
    {"id":"d10","name":"不限","val":"0","type":2},
    {"id":"d11","name":"北京","val":"110100","type":2},
    {"id":"d12","name":"上海","val":"310100","type":2},
    {"id":"d1","name":"企业服务","val":"1","type":1},
    {"id":"d14","name":"杭州","val":"330100","type":2}]}})";

// The window 30 May to 30 June 2016, with 31 May offered in 上海 for the
// morning only and 2 June in 苏州, a city the dictionary lacks.
std::string offeredTimes()
{
    // ",2,3" keeps 31 May open in the morning only. 苏州 has no dictionary code, so that row cannot
    // be submitted until its city is changed.
    fnd::Value entries = fnd::Value::array({
        {{"meetingDate", serviceStampText(2016, 5, 31)}, {"city", "上海"}, {"cityId", "310100"}, {"timeFlag", ",2,3"}},
        {{"meetingDate", serviceStampText(2016, 6, 2)}, {"city", "苏州"}, {"cityId", "320500"}, {"timeFlag", ""}},
    });
    // From 30 May to 30 June counted by service days, the window has 2 + 30 = 32 rows.
    return fnd::Value {{"retCode", 1},
                       {"data",
                        {{"minDate", serviceStampText(2016, 5, 30, 9)},
                         {"maxDate", serviceStampText(2016, 6, 30, 9)},
                         {"meetingTimes", entries}}}}
        .dump();
}

} // namespace

class ProjectMakeMeetingControllerTest : public ScreenTest {
public:
    // Replies are queued before the push so the screen's first requests find them. The bar is
    // hidden on the screen below so a test can see whether the editor shows it or leaves it
    // hidden.
    void open(const std::string& cities = kCities, const std::string& times = offeredTimes())
    {
        reply(kDict, cities);
        reply(kTimes, times);
        signIn(user(2));
        below = ui::ViewController::create();
        ui::NavigationController& navigation = show(below);
        navigation.setNavigationBarHidden(true, false);
        editor = ProjectMakeMeetingController::create();
        navigation.push(editor, false);
        driver().advance(1);
    }
    // Layout first so the table has made cells for the current scroll position. A row scrolled out
    // of view has no cell, and found() then stops the test with the description.
    ProjectMeetingCell& row(long index)
    {
        driver().window()->layoutIfNeeded();
        return found(dynamic_cast<ProjectMeetingCell*>(editor->dateTableView->cellForRowAtIndexPath({0, index})),
                     "an offered time's cell at row " + std::to_string(index) + " on screen");
    }
    // A missing or unparsable submission reads as a null value, which the size checks that follow
    // then report.
    fnd::Value submitted()
    {
        std::optional<std::string> text = lastEntry(kSubmit, "meetingTimes");
        return text ? fnd::parseJSON(*text).value_or(fnd::Value()) : fnd::Value();
    }
    bool isOnTop() { return topScreen() == editor.get(); }

    std::shared_ptr<ui::ViewController> below;
    std::shared_ptr<ProjectMakeMeetingController> editor;
};

TEST_F(ProjectMakeMeetingControllerTest, ShowsEveryDayOfTheWindowFromItsEntries)
{
    open();
    EXPECT_EQ(sent(kDict).size(), 1u);
    EXPECT_EQ(lastEntry(kTimes, "projectUid"), "u1001");
    EXPECT_EQ(editor->title(), "设置约会时间");
    EXPECT_FALSE(topScreen()->navigationController()->isNavigationBarHidden());
    // One row for each day from 30 May to 30 June.
    EXPECT_EQ(editor->dateTableView->numberOfRowsInSection(0), 32);
    // 不限 and the type 1 entry are left out of the cities.
    EXPECT_EQ(editor->areaArray.size(), 3u);

    EXPECT_EQ(driver().text(*row(0).weekLabel), "周一");
    EXPECT_EQ(driver().text(*row(0).dateLabel), "5-30");
    EXPECT_EQ(row(0).cityButton->currentTitle(), "北京");
    EXPECT_EQ(row(1).cityButton->currentTitle(), "上海");
    EXPECT_EQ(row(1).morningButton->currentTitle(), "可约");
    // An open part is drawn dark and a closed one in the theme red.
    EXPECT_EQ(driver().textColor(*row(1).morningButton), gfx::Color::rgb(51, 51, 51));
    EXPECT_EQ(row(1).afternoonButton->currentTitle(), "不可约");
    EXPECT_EQ(driver().textColor(*row(1).nightButton), HouseColors::themeRed);
    EXPECT_EQ(driver().text(*row(2).dateLabel), "6-1");
}

// A row's choices belong to the screen: scrolling it away and back keeps
// them, and it is submitted with them while out of view.
TEST_F(ProjectMakeMeetingControllerTest, EditsSurviveScrollingAndAreSubmitted)
{
    open();
    reply(kSubmit, R"({"retCode":1,"msg":"提交成功"})");
    // Closing row 0's afternoon gives ",2". Tapping row 1's afternoon opens it, so ",2,3" becomes
    // ",3".
    ASSERT_TRUE(driver().tap(*row(0).afternoonButton));
    ASSERT_TRUE(driver().tap(*row(1).afternoonButton));
    // Confirming the city sheet changes only the city. The afternoon just closed stays closed.
    ASSERT_TRUE(driver().tap(*row(0).cityButton));
    ASSERT_NE(driver().viewWithText("选择城市"), nullptr);
    ASSERT_TRUE(driver().tap("确定")); // the wheel's first city, 北京
    EXPECT_EQ(row(0).afternoonButton->currentTitle(), "不可约");

    // Scrolling far away and back makes cells be reused, so what shows after it must come from the
    // screen's own record of each row.
    ASSERT_TRUE(driver().scrollTo(*editor->dateTableView, {0, 1000}));
    ASSERT_TRUE(driver().scrollTo(*editor->dateTableView, {0, 0}));
    EXPECT_EQ(row(0).afternoonButton->currentTitle(), "不可约");
    EXPECT_EQ(row(1).afternoonButton->currentTitle(), "可约");
    EXPECT_EQ(row(1).nightButton->currentTitle(), "不可约");
    EXPECT_EQ(row(1).cityButton->currentTitle(), "上海");

    // Row 2 is 1 June; closing its morning gives "1".
    ASSERT_TRUE(driver().tap(*row(2).morningButton));
    // 2 June came with 苏州, which the dictionary lacks; it moves to 北京.
    ASSERT_TRUE(driver().tap(*row(3).cityButton));
    ASSERT_TRUE(driver().tap("确定"));
    ASSERT_TRUE(driver().scrollTo(*editor->dateTableView, {0, 1000}));
    ASSERT_TRUE(driver().tap("提交"));
    driver().advance(1);

    fnd::Value days = submitted();
    // 31 May and 2 June came with entries and go first. 30 May and 1 June follow in the order they
    // were first changed.
    ASSERT_EQ(days.size(), 4u);
    EXPECT_EQ(days[0], (fnd::Value {{"meetingDate", "2016-5-31"}, {"timeFlag", ",3"}, {"cityId", "310100"}, {"city", "上海"}}));
    EXPECT_EQ(days[1], (fnd::Value {{"meetingDate", "2016-6-2"}, {"timeFlag", ""}, {"cityId", "110100"}, {"city", "北京"}}));
    EXPECT_EQ(days[2], (fnd::Value {{"meetingDate", "2016-5-30"}, {"timeFlag", ",2"}, {"cityId", "110100"}, {"city", "北京"}}));
    EXPECT_EQ(days[3], (fnd::Value {{"meetingDate", "2016-6-1"}, {"timeFlag", "1"}, {"cityId", "110100"}, {"city", "北京"}}));
    // A successful submission takes the editor off the top.
    EXPECT_FALSE(isOnTop());
}

// "timeFlag" names the parts tapped closed, the afternoon and the evening
// each behind a comma even when the morning is open.
TEST_F(ProjectMakeMeetingControllerTest, TheTimeFlagOfEachChoiceOfParts)
{
    fnd::Value times = fnd::parseJSON(offeredTimes()).value_or(fnd::Value());
    // With no entries every row starts as 北京 with all parts open and is not submitted until
    // changed.
    times["data"]["meetingTimes"] = fnd::Value::array();
    open(kCities, times.dump());
    reply(kSubmit, R"({"retCode":1})");
    struct Case {
        std::vector<long> closed; // 0 morning, 1 afternoon, 2 evening
        const char* timeFlag;
    };
    const Case cases[] = {
        {{}, ""},        {{0}, "1"},       {{1}, ",2"},      {{2}, ",3"},
        {{0, 1}, "1,2"}, {{0, 2}, "1,3"}, {{1, 2}, ",2,3"}, {{0, 1, 2}, "1,2,3"},
    };
    // The first row, with every part open, goes out once its city was chosen.
    ASSERT_TRUE(driver().tap(*row(0).cityButton));
    ASSERT_TRUE(driver().tap("确定"));
    // Row i gets case i's taps. Row 0 is already recorded through its city and rows 1 to 7 are
    // recorded by their first tap, so sent index i matches case i.
    for (size_t index = 0; index < std::size(cases); ++index) {
        ProjectMeetingCell& cell = row(static_cast<long>(index));
        CustomButton* parts[] = {cell.morningButton.get(), cell.afternoonButton.get(), cell.nightButton.get()};
        for (long part : cases[index].closed)
            ASSERT_TRUE(driver().tap(*parts[part]));
    }
    ASSERT_TRUE(driver().tap("提交"));
    driver().advance(1);
    fnd::Value days = submitted();
    ASSERT_EQ(days.size(), std::size(cases));
    for (size_t index = 0; index < std::size(cases); ++index) {
        SCOPED_TRACE(cases[index].timeFlag);
        EXPECT_EQ(fnd::at(days[index], "timeFlag"), cases[index].timeFlag);
        EXPECT_EQ(fnd::at(days[index], "cityId"), "110100");
    }
}

// Without a signed-in user there is no uid to ask for: nothing is sent.
TEST_F(ProjectMakeMeetingControllerTest, NobodySignedInAsksForNoDays)
{
    // No user is signed in, so the offered-times request is never made. A log line naming offered
    // times is written instead.
    reply(kDict, kCities);
    show(ui::ViewController::create()).push(ProjectMakeMeetingController::create(), false);
    driver().advance(1);
    EXPECT_TRUE(sent(kTimes).empty());
    EXPECT_NE(std::find_if(logLines.begin(), logLines.end(),
                           [](const std::string& line) { return line.find("offered times") != std::string::npos; }),
              logLines.end());
}

// A city the dictionary lacks is never sent with another city's code: the
// row is named and nothing goes out.
TEST_F(ProjectMakeMeetingControllerTest, ARowInACityWithoutACodeIsRefused)
{
    open();
    ASSERT_TRUE(driver().tap("提交"));
    // The refusal names the day of the first row that cannot be sent, as month-day.
    EXPECT_NE(driver().viewWithText("请重新选择6-2的城市"), nullptr);
    // Waiting two seconds shows that no submission follows later either.
    driver().advance(2);
    EXPECT_TRUE(sent(kSubmit).empty());
    EXPECT_TRUE(isOnTop());
}

// The sheet is placed by the view it covers: placed by the screen's size over
// the navigation controller's view, the tab bar's place would cut the wheel's lower rows.
TEST_F(ProjectMakeMeetingControllerTest, CityPickerShowsItsWholeWheelOnTheScreensBottom)
{
    // The editor sits in the first of two tabs, so a tab bar takes the bottom of the window while
    // the sheet is open.
    reply(kDict, kCities);
    reply(kTimes, offeredTimes());
    signIn(user(2));
    auto navigation = ui::NavigationController::create(ui::ViewController::create());
    auto tabs = ui::TabBarController::create();
    tabs->setViewControllers({navigation, ui::NavigationController::create(ui::ViewController::create())});
    host.show(tabs);
    editor = ProjectMakeMeetingController::create();
    navigation->push(editor, true);
    driver().advance(1);

    ASSERT_TRUE(driver().tap(*row(1).cityButton));
    driver().advance(0.5);
    auto* picker = driver().viewNamed<ClityListDatePick>("cityPicker");
    ASSERT_NE(picker, nullptr);
    ui::View& wheel = *picker->pickView();
    const gfx::Rect wheelRect = host::Driver::frameInWindow(wheel);
    // The wheel ends at the window's bottom, is fully visible, and has nothing opaque over it. The
    // sheet's dimmed background ends where the wheel begins.
    EXPECT_DOUBLE_EQ(wheelRect.maxY(), driver().window()->bounds().maxY());
    EXPECT_EQ(host::visibleRect(*driver().window(), wheel), wheelRect);
    EXPECT_TRUE(opaqueViewsOver(*driver().window(), wheel).empty());
    EXPECT_DOUBLE_EQ(host::Driver::frameInWindow(*picker->bgView()).maxY(), wheelRect.minY());

    // Wheel row 2 is 杭州, by the dictionary's order.
    ASSERT_TRUE(driver().selectPickerRow(*picker->pickView(), 2));
    ASSERT_TRUE(driver().tap("确定"));
    EXPECT_EQ(driver().text(*row(1).cityButton), "杭州");
}

TEST_F(ProjectMakeMeetingControllerTest, WithoutCitiesThePickerStaysClosed)
{
    // A refused dictionary shows no alert and leaves no cities.
    open(R"({"retCode":0,"msg":"字典维护中"})");
    EXPECT_TRUE(noAlert());
    EXPECT_TRUE(editor->areaArray.empty());
    ASSERT_TRUE(driver().tap(*row(0).cityButton));
    EXPECT_EQ(driver().viewWithText("选择城市"), nullptr);
    ASSERT_TRUE(driver().tap(*row(0).morningButton));
    ASSERT_TRUE(driver().tap("提交"));
    // Row 0 was changed, but 31 May came with 上海, which has no code now. It is the first row sent,
    // so it is named.
    EXPECT_NE(driver().viewWithText("请重新选择5-31的城市"), nullptr);
    EXPECT_TRUE(sent(kSubmit).empty());
}

// A refused load or submission says why and leaves the screen, with its
// edits, where it was.
TEST_F(ProjectMakeMeetingControllerTest, FailuresShowTheServersWordsAndTheScreenStays)
{
    // A refused load alerts with the server's message and shows no rows.
    open(kCities, R"({"retCode":0,"msg":"时间获取失败"})");
    EXPECT_TRUE(alertShows("提示", "时间获取失败", {"确定"}));
    ASSERT_TRUE(pressAlert("确定"));
    EXPECT_EQ(editor->dateTableView->numberOfRowsInSection(0), 0);
    EXPECT_TRUE(isOnTop());

    // A second editor is pushed on the same fixture.
    open();
    reply(kSubmit, R"({"retCode":0,"msg":"提交失败"})");
    // Moving 2 June off 苏州 lets the submission pass the city check and reach the server, which
    // refuses it.
    ASSERT_TRUE(driver().tap(*row(3).cityButton));
    ASSERT_TRUE(driver().tap("确定"));
    ASSERT_TRUE(driver().tap(*row(0).nightButton));
    ASSERT_TRUE(driver().tap("提交"));
    driver().advance(1);
    EXPECT_TRUE(alertShows("提示", "提交失败", {"确定"}));
    ASSERT_TRUE(pressAlert("确定"));
    EXPECT_TRUE(isOnTop());
    // The closed evening is still closed after the refusal.
    EXPECT_EQ(row(0).nightButton->currentTitle(), "不可约");
}

TEST_F(ProjectMakeMeetingControllerTest, AWindowWithoutNumericDatesShowsNoDays)
{
    fnd::Value times = fnd::parseJSON(offeredTimes()).value_or(fnd::Value());
    // A non-numeric minDate gives no window: no rows, no alert and exactly one new log line.
    times["data"]["minDate"] = "明天";
    const size_t lines = logLines.size();
    open(kCities, times.dump());
    EXPECT_EQ(editor->dateTableView->numberOfRowsInSection(0), 0);
    EXPECT_TRUE(noAlert());
    EXPECT_EQ(logLines.size(), lines + 1);
}

// As it always has, the back item leaves the screen below without its bar.
TEST_F(ProjectMakeMeetingControllerTest, TheBackItemHidesTheBarAndLeaves)
{
    open();
    ui::NavigationController* navigation = editor->navigationController();
    // Leaving by the back item sends nothing and hides the bar for the screen below.
    ASSERT_TRUE(driver().tapNamed("naviBack"));
    driver().advance(1);
    EXPECT_FALSE(isOnTop());
    EXPECT_TRUE(navigation->isNavigationBarHidden());
    EXPECT_TRUE(sent(kSubmit).empty());
}
