#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>
#include "Core/RequestGate.h"
#include "Graphics/TextLayout.h"
#include "Projects/ProjectDetailTable.h"
#include "Projects/ProjectDetailsOpener.h"
#include "Projects/projectDetailsMd.h"
#include "Projects/projectDetailsVC.h"
#include "UI/NavigationController.h"
#include "projects/DetailScreenTest.h"
#include "projects/ScreenAccess.h"
#include "support/HeldBackgroundTasks.h"
#include "support/RepeatedText.h"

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

// A project's text rows are measured as its reply is read, where the
// application reads replies (off the main thread): megabytes in its meeting
// text, items and company are laid out there, not in the frame that opens
// the details, and the rows are as high as they measure on the spot.
TEST_F(ProjectDetailsOpenerTest, TheTextRowsAreMeasuredAsTheReplyIsRead)
{
    const std::string huge = filledTo("投资人认证后可以查看全部项目的详细资料 ", 1 << 20);
    reply(kDetails, detailsReply(fullProject({{"conference", huge}, {"investment", huge}, {"market", huge},
                                              {"outcomes", huge}, {"company", huge}})));
    std::vector<std::function<void()>> held;
    uint64_t laidOutReading = 0;
    {
        HeldBackgroundTasks holding(held);
        ProjectOpening opening;
        opening.projectId = "p1";
        openProjectDetails(list(), std::move(opening), gate);
        driver().advance(1);
        ASSERT_FALSE(held.empty()) << "the reply was not read in the background";
        const uint64_t before = gfx::TextLayout::madeCount();
        for (const std::function<void()>& task : std::exchange(held, {}))
            task();
        laidOutReading = gfx::TextLayout::madeCount() - before;
    }
    driver().advance(1);
    EXPECT_GE(laidOutReading, 5u) << "the text rows were not measured as the reply was read";
    auto* details = dynamic_cast<projectDetailsVC*>(top());
    ASSERT_NE(details, nullptr);
    const ProjectDetailLayout layout(kInvestorDetails, *projectDetailsVCTestAccess::pmd(*details), 2);
    const auto height = [this](long section, long row) {
        return table().rectForRowAtIndexPath(ui::IndexPath::forRow(row, section)).height();
    };
    EXPECT_DOUBLE_EQ(height(1, 0), layout.conferenceRowHeight());
    EXPECT_DOUBLE_EQ(height(2, 0), layout.itemRowHeight(2, 0));
    EXPECT_DOUBLE_EQ(height(3, 0), layout.itemRowHeight(3, 0));
    EXPECT_DOUBLE_EQ(height(5, 0), layout.itemRowHeight(5, 0));
    EXPECT_DOUBLE_EQ(height(6, 0), layout.companyRowHeight());
}
