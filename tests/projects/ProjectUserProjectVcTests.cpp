#include <functional>
#include <gtest/gtest.h>

#include "Core/NetworkRequest.h"
#include "Foundation/UserDefaults.h"
#include "Projects/ProjectDetailTable.h"
#include "Projects/ProjectUserProjectVc.h"
#include "Projects/bpweb.h"
#include "Projects/projectDetailsMd.h"
#include "UI/NavigationController.h"
#include "UI/TabBar.h"
#include "UI/TabBarController.h"
#include "UI/TableView.h"
#include "projects/DetailScreenTest.h"
#include "projects/ScreenAccess.h"

namespace {

class ProjectUserProjectVcTest : public DetailScreenTest {
public:
    // The project side's tab bar with its own project as the first tab.
    void open()
    {
        personLog projectSide = user(2);
        projectSide.uid = "u2001";
        signIn(projectSide);
        screen = ProjectUserProjectVc::create();
        tabs = ui::TabBarController::create();
        auto meetings = ui::ViewController::create();
        meetings->tabBarItem().setTitle("会议");
        tabs->setViewControllers({ui::NavigationController::create(screen),
                                  ui::NavigationController::create(meetings)});
        host.show(tabs);
        driver().advance(1);
    }
    ui::ViewController* shownScreen() const { return screen->navigationController()->topViewController(); }

    std::shared_ptr<ProjectUserProjectVc> screen;
};

} // namespace

// Before its reply the tab shows seven empty sections and the plan button;
// the reply (asked with the empty id) brings the project, its members and
// the eighth section; the city goes under the user's uid.
TEST_F(ProjectUserProjectVcTest, ShowsItsOwnProjectOnceTheReplyArrives)
{
    holdReplies();
    reply(kDetails, detailsReply(fullProject()));
    open();
    EXPECT_EQ(screen->tabBarItem().title(), "项目");
    EXPECT_EQ(screen->title(), "项目");
    EXPECT_EQ(lastEntry(kDetails, "id"), "");
    EXPECT_EQ(table().numberOfSections(), 7);
    EXPECT_EQ(ProjectUserProjectVcTestAccess::pmd(*screen), nullptr);
    ASSERT_NE(cellAt(6), nullptr);
    EXPECT_TRUE(shows("项目计划书"));
    EXPECT_FALSE(shows("云栖智算"));

    host.transport().releaseAllHeld();
    holdReplies(false);
    driver().advance(1);
    ASSERT_NE(ProjectUserProjectVcTestAccess::pmd(*screen), nullptr);
    EXPECT_EQ(table().numberOfSections(), 8);
    ASSERT_NE(cellAt(0), nullptr);
    EXPECT_TRUE(shows("云栖智算"));
    ASSERT_NE(cellAt(7), nullptr);
    EXPECT_TRUE(shows("周明远"));
    EXPECT_TRUE(shows("项目计划书")) << "the footer moved under the team";
    EXPECT_EQ(fnd::UserDefaults::standard().stringForKey("u2001"), "杭州");
    EXPECT_TRUE(tabs->isTabBarVisible());
}

// A refused load, or one whose reply holds no project, leaves the table as
// it was; a project without a city takes the city away.
TEST_F(ProjectUserProjectVcTest, RefusedOrEmptyLoadsChangeNothing)
{
    struct Case {
        const char* name;
        std::string reply;
        bool alert;
        std::optional<std::string> city;
        long sections;
    };
    const Case cases[] = {
        {"refused", R"({"retCode":0,"msg":"您还没有发布项目"})", true, "旧城", 7},
        {"no project", R"({"retCode":1,"data":{"project":null}})", false, "旧城", 7},
        {"project without a city", detailsReply(fullProject({{"city", nullptr}, {"team", nullptr}})), false,
         std::nullopt, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fnd::UserDefaults::standard().setObject("旧城", "u2001");
        reply(kDetails, c.reply);
        open();
        EXPECT_EQ(c.alert, alertShows("提示", "您还没有发布项目", {"确定"}));
        if (c.alert) {
            EXPECT_TRUE(pressAlert("确定"));
        }
        EXPECT_EQ(fnd::UserDefaults::standard().stringForKey("u2001"), c.city);
        EXPECT_EQ(table().numberOfSections(), c.sections);
    }
}

// A load that brought no project leaves the tab empty only until it is
// shown again: then the project is asked for anew. Once shown, it is not
// asked for again at every showing.
TEST_F(ProjectUserProjectVcTest, ATabLeftEmptyByItsLoadLoadsAgainWhenShownAgain)
{
    struct Case {
        const char* name;
        std::function<void(ProjectUserProjectVcTest&)> firstLoad;
    };
    const Case cases[] = {
        {"connection lost", [](ProjectUserProjectVcTest& test) { test.failTransport(kDetails); }},
        {"no answer until the time-out",
         [](ProjectUserProjectVcTest& test) {
             test.holdReplies();
             test.reply(kDetails, detailsReply(fullProject()));
         }},
        {"refused", [](ProjectUserProjectVcTest& test) { test.reply(kDetails, R"({"retCode":0,"msg":"请稍后再试"})"); }},
        {"no project", [](ProjectUserProjectVcTest& test) { test.reply(kDetails, R"({"retCode":1,"data":{}})"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.firstLoad(*this);
        open();
        driver().advance(NetworkRequest::requestTimeout() + 1);
        holdReplies(false);
        if (driver().currentAlert()) {
            EXPECT_TRUE(pressAlert("确定"));
        }
        EXPECT_EQ(ProjectUserProjectVcTestAccess::pmd(*screen), nullptr);
        EXPECT_EQ(sent(kDetails).size(), 1u);

        reply(kDetails, detailsReply(fullProject()));
        ASSERT_TRUE(driver().tap("会议"));
        driver().advance(1);
        EXPECT_EQ(sent(kDetails).size(), 1u) << "another tab asked for the project";
        ASSERT_TRUE(driver().tap("项目"));
        driver().advance(1);
        EXPECT_EQ(sent(kDetails).size(), 2u);
        ASSERT_NE(cellAt(0), nullptr);
        EXPECT_TRUE(shows("云栖智算"));

        ASSERT_TRUE(driver().tap("会议"));
        ASSERT_TRUE(driver().tap("项目"));
        driver().advance(1);
        EXPECT_EQ(sent(kDetails).size(), 2u) << "a shown project was asked for again";
        host.transport().clearRequests();
    }
}

// The plan button's sheet shows the plan's page with the tab bar out of
// sight; back on the tab, the tab bar is there again.
TEST_F(ProjectUserProjectVcTest, ThePlanButtonShowsThePlanAndTheTabBarComesBack)
{
    reply(kDetails, detailsReply(fullProject()));
    open();
    ASSERT_NE(cellAt(7), nullptr);
    ASSERT_TRUE(driver().tapNamed("planFooter"));
    std::optional<host::AlertInfo> sheet = driver().currentAlert();
    ASSERT_TRUE(sheet && sheet->isActionSheet);
    EXPECT_EQ(sheet->buttonTitles, (std::vector<std::string> {"下载查看", "发送邮箱", "取消"}));
    ASSERT_TRUE(pressAlert("下载查看"));
    driver().advance(1);
    auto* plan = dynamic_cast<bpweb*>(shownScreen());
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(plan->title(), "云栖智算");
    EXPECT_EQ(plan->bpurl(), "http://plans.test/p1.html");
    EXPECT_FALSE(tabs->isTabBarVisible());
    ASSERT_TRUE(driver().tapNamed("back"));
    driver().advance(1);
    EXPECT_EQ(shownScreen(), screen.get());
    EXPECT_TRUE(tabs->isTabBarVisible());
}

// Without a plan both ways of the sheet say so; mailing sends nothing.
TEST_F(ProjectUserProjectVcTest, WithoutAPlanTheSheetSaysSo)
{
    reply(kDetails, detailsReply(fullProject({{"bpUrl", nullptr}})));
    open();
    for (const char* way : {"下载查看", "发送邮箱"}) {
        SCOPED_TRACE(way);
        ASSERT_NE(cellAt(7), nullptr);
        ASSERT_TRUE(driver().tapNamed("planFooter"));
        ASSERT_TRUE(pressAlert(way));
        EXPECT_TRUE(shows("商业计划书不存在"));
        EXPECT_EQ(shownScreen(), screen.get());
        driver().advance(2);
    }
    EXPECT_TRUE(sent(kMail).empty());
}

// The table ends above the tab bar, so its footer can be scrolled into view.
TEST_F(ProjectUserProjectVcTest, TheFooterCanBeScrolledAboveTheTabBar)
{
    reply(kDetails, detailsReply(fullProject()));
    open();
    ui::TableView& shown = table();
    ASSERT_TRUE(driver().scrollTo(shown, {0, shown.contentSize().height}));
    ui::View* footer = driver().viewNamed("planFooter");
    ASSERT_NE(footer, nullptr);
    EXPECT_TRUE(driver().isVisible(*footer));
    EXPECT_LE(host::Driver::frameInWindow(*footer).maxY(), host::Driver::frameInWindow(tabs->tabBar()).minY());
}
