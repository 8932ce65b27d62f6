#include <gtest/gtest.h>

#include "Core/HouseLook.h"
#include "Core/NavigationBarLook.h"
#include "Projects/ProjectDetailTable.h"
#include "Projects/conferenceProjectDetail.h"
#include "Projects/projectDetailsMd.h"
#include "UI/NavigationBar.h"
#include "UI/NavigationController.h"
#include "UI/TabBarController.h"
#include "UI/TableView.h"
#include "UI/TableViewCell.h"
#include "projects/DetailScreenTest.h"
#include "projects/ScreenAccess.h"

namespace {

class ConferenceProjectDetailTest : public DetailScreenTest {
public:
    conferenceProjectDetail& open(const std::string& projectid = "p1")
    {
        signIn(user(1));
        screen = conferenceProjectDetail::create();
        screen->setProjectid(projectid);
        showOverList(screen);
        return *screen;
    }
    double rowHeight(long section) { return table().rectForRowAtIndexPath(ui::IndexPath::forRow(0, section)).height(); }

    std::shared_ptr<conferenceProjectDetail> screen;
};

} // namespace

TEST_F(ConferenceProjectDetailTest, AsksForItsProjectAndShowsItReadOnly)
{
    reply(kDetails, detailsReply(fullProject()));
    open();
    EXPECT_EQ(lastEntry(kDetails, "id"), "p1");
    EXPECT_EQ(screen->title(), "项目详情");
    EXPECT_EQ(screen->navigationController()->navigationBar().barTintColor(), gfx::Color::rgb(229, 63, 65));
    EXPECT_FALSE(tabs->isTabBarVisible());
    EXPECT_EQ(table().numberOfSections(), 8);
    EXPECT_TRUE(shows("云栖智算"));
    for (const char* control : {"项目计划书", "安排会议"})
        EXPECT_FALSE(shows(control)) << control;
    // "相关链接" heads section 4; the row holds both links without a strip of its own.
    ASSERT_NE(cellAt(4), nullptr);
    EXPECT_TRUE(shows("相关链接"));
    EXPECT_DOUBLE_EQ(rowHeight(4), 118);
    EXPECT_EQ(textsIn(*cellAt(4)), (std::vector<std::string> {"http://site.test/p1.html", "http://site.test/p1.html",
                                                             "APP下载", "APP下载"}));
}

// The screen's own red does not stay on the meetings tab's bar once the screen is left.
TEST_F(ConferenceProjectDetailTest, ItsRedLeavesWithTheScreen)
{
    applyNavigationBarLook();
    reply(kDetails, detailsReply(fullProject()));
    open();
    ui::NavigationController* navigation = screen->navigationController();
    ASSERT_NE(navigation, nullptr);
    EXPECT_EQ(navigation->navigationBar().barTintColor(), gfx::Color::rgb(229, 63, 65));
    ASSERT_TRUE(driver().backSwipe());
    driver().advance(1);
    EXPECT_NE(navigation->topViewController(), screen.get());
    EXPECT_EQ(navigation->navigationBar().barTintColor(), HouseColors::themeRed);
}

// A reply whose project is absent, null or no dictionary leaves the seven
// sections empty; none of them crashes.
TEST_F(ConferenceProjectDetailTest, AReplyWithoutAProjectLeavesTheSectionsEmpty)
{
    for (const char* project : {R"({"retCode":1,"data":{}})", R"({"retCode":1,"data":{"project":null}})",
                                R"({"retCode":1,"data":{"project":"<null>"}})", R"({"retCode":1,"data":null})",
                                R"({"retCode":1,"data":{"project":[]}})"}) {
        SCOPED_TRACE(project);
        reply(kDetails, project);
        open();
        EXPECT_EQ(conferenceProjectDetailTestAccess::pmd(*screen), nullptr);
        EXPECT_TRUE(noAlert());
        EXPECT_EQ(table().numberOfSections(), 7);
        // Every row but the links row, which has no height without links, has its cell.
        for (long section : {0L, 1L, 2L, 3L, 5L, 6L})
            EXPECT_NE(cellAt(section), nullptr) << section;
        EXPECT_DOUBLE_EQ(rowHeight(4), 0);
    }
}

// Without a project id nothing is asked: the server would answer the empty id
// with another project.
TEST_F(ConferenceProjectDetailTest, WithoutAnIdNothingIsAsked)
{
    reply(kDetails, detailsReply(fullProject()));
    open("");
    EXPECT_TRUE(sent(kDetails).empty());
    EXPECT_EQ(table().numberOfSections(), 7);
}

// The links follow the detail screen's rule: absent counts like empty; the
// section keeps its header over a row of no height.
TEST_F(ConferenceProjectDetailTest, LinksFollowTheDetailScreensRule)
{
    struct Case {
        const char* name;
        fnd::Value changes;
        double height;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {"no links", {{"url", nullptr}, {"iosUrl", nullptr}}, 0, {}},
        {"empty links", {{"url", ""}, {"iosUrl", ""}}, 0, {}},
        {"the app link only", {{"url", nullptr}}, 118, {"APP下载", "APP下载"}},
        {"the web link only", {{"iosUrl", ""}}, 118, {"http://site.test/p1.html", "http://site.test/p1.html"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reply(kDetails, detailsReply(fullProject(c.changes)));
        open();
        ui::TableViewCell* links = cellAt(4);
        table().setContentOffset({0, table().rectForRowAtIndexPath(ui::IndexPath::forRow(0, 4)).minY() - 40});
        table().layoutIfNeeded();
        EXPECT_TRUE(shows("相关链接"));
        EXPECT_DOUBLE_EQ(rowHeight(4), c.height);
        EXPECT_EQ(links ? textsIn(*links) : std::vector<std::string> {}, c.texts);
    }
}

TEST_F(ConferenceProjectDetailTest, ARefusedReplyShowsItsMessage)
{
    reply(kDetails, R"({"retCode":0,"msg":"项目不存在"})");
    open();
    EXPECT_TRUE(alertShows("提示", "项目不存在", {"确定"}));
    EXPECT_EQ(table().numberOfSections(), 7);
}
