#include <gtest/gtest.h>

#include "Core/RequestGate.h"
#include "Projects/ProjectDetailTable.h"
#include "Projects/ProjectDetailsOpener.h"
#include "Projects/projectDetailsMd.h"
#include "Projects/projectDetailsVC.h"
#include "UI/NavigationController.h"
#include "projects/DetailScreenTest.h"
#include "projects/ScreenAccess.h"

namespace {

class ProjectDetailsOpenerTest : public DetailScreenTest {
public:
    void SetUp() override
    {
        signIn(user(1));
        showOverList(ui::ViewController::create());
        list().navigationController()->popToRoot(false);
        driver().advance(1);
    }
    void openP1(bool collected = false)
    {
        ProjectOpening opening;
        opening.projectId = "p1";
        opening.isCollected = [collected] { return collected; };
        openProjectDetails(list(), std::move(opening), gate);
        driver().advance(1);
    }

    RequestGate gate;
};

} // namespace

// A reply without a project dictionary opens nothing: the failure alert when
// it carries a "msg" with words in it, else nothing at all (never an empty alert).
TEST_F(ProjectDetailsOpenerTest, AReplyWithoutAProjectOpensNothing)
{
    struct Case {
        const char* name;
        const char* reply;
        const char* alert;
    };
    const Case cases[] = {
        {"no data", R"({"retCode":1})", nullptr},
        {"null data", R"({"retCode":1,"data":null})", nullptr},
        {"data as text", R"({"retCode":1,"data":"","msg":"项目已下线"})", "项目已下线"},
        {"no project", R"({"retCode":1,"data":{},"msg":"项目不存在"})", "项目不存在"},
        {"null project", R"({"retCode":1,"data":{"project":null}})", nullptr},
        {"project as a list", R"({"retCode":1,"data":{"project":[1]},"msg":"数据有误"})", "数据有误"},
        {"msg not a text", R"({"retCode":1,"data":{},"msg":{"text":"x"}})", nullptr},
        {"empty msg", R"({"retCode":1,"data":{},"msg":""})", nullptr},
        {"not even an object", R"([1,2])", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reply(kDetails, c.reply);
        openP1();
        EXPECT_EQ(top(), &list());
        if (c.alert) {
            EXPECT_TRUE(alertShows("提示", c.alert, {"确定"}));
            EXPECT_TRUE(pressAlert("确定"));
        } else {
            EXPECT_TRUE(noAlert());
        }
    }
    EXPECT_EQ(sent(kDetails).size(), std::size(cases));
}

// A project opens with its details, members, id and collect state; numbers
// show as their decimal text.
TEST_F(ProjectDetailsOpenerTest, AProjectOpensItsDetails)
{
    reply(kDetails, detailsReply(fullProject({{"amount", 500}, {"readNum", 12}})));
    openP1(true);
    EXPECT_EQ(lastEntry(kDetails, "id"), "p1");
    auto* details = dynamic_cast<projectDetailsVC*>(top());
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(projectDetailsVCTestAccess::myid(*details), "p1");
    EXPECT_TRUE(projectDetailsVCTestAccess::isCollected(*details));
    EXPECT_EQ(projectDetailsVCTestAccess::pmd(*details)->amount, "500");
    EXPECT_EQ(ProjectDetailTableTestAccess::members(projectDetailsVCTestAccess::detailTable(*details)).size(), 2u);
    EXPECT_TRUE(shows("500万/杭州/A轮"));
}
