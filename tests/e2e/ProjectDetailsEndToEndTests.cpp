#include <string>
#include <vector>
#include <gtest/gtest.h>

#include "e2e/HeadlessTourTest.h"
#include "platform/TestFolder.h"

// A project's details in the real headless application against the
// stand-in's demo data: the investor's and the project side's.
using ProjectDetailsEndToEnd = HeadlessTourTest;

namespace {

std::string entry(const fnd::Value& entries, const char* key)
{
    return fnd::displayText(fnd::at(entries, key));
}

} // namespace

// The investor opens 云栖智算 from the home list and collects it, finds it
// in "收藏的项目" through the personal centre, and un-collects it there with
// a swipe, which leaves the rest of the collection in the list.
TEST_F(ProjectDetailsEndToEnd, TheInvestorCollectsAProjectAndUncollectsItInTheCollectedList)
{
    const std::string tour = signInTour("13800000001") +
        "expect-text 云栖智算\n"
        "tap 云栖智算\n"
        "expect-text 项目计划书\n"
        "expect-text 3000万/杭州/A轮\n"
        "tap-name collectAction\n"
        "expect-text 已收藏\n"
        "tap-name naviBack\n"
        "expect-text 最新\n"
        "tap 我的\n"
        "tap 收藏的项目\n"
        "expect-text 我收藏的项目\n"
        "expect-text 云栖智算\n"
        "swipe-delete tableView 0 0\n"
        "expect-no-text 云栖智算\n"
        "expect-text 青橙健康\n";
    TestFolder home;
    std::string log;
    ASSERT_EQ(play(home.path(), tour, log), 0) << log;

    std::vector<fnd::Value> details = entriesOf("/project/getDetails.json");
    ASSERT_EQ(details.size(), 1u);
    EXPECT_EQ(entry(details[0], "id"), "p101");
    std::vector<fnd::Value> changes = entriesOf("/collection/modify.json");
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(entry(changes[0], "projectId"), "p101");
    EXPECT_EQ(entry(changes[0], "isDelete"), "");
    EXPECT_EQ(entry(changes[1], "projectId"), "p101");
    EXPECT_EQ(entry(changes[1], "isDelete"), "1");
    std::vector<fnd::Value> lists = entriesOf("/collection/query.json");
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(entry(lists[0], "pageNo"), "1");
}

// The project side signs in and finds its own project in its first tab, with
// its team and the plan's page behind the "项目计划书" button.
TEST_F(ProjectDetailsEndToEnd, TheProjectSideSeesItsOwnProjectWithTeamAndPlan)
{
    const std::string tour = signInTour("13800000002") +
        "expect-text 云栖智算\n"
        "expect-text 会议情况\n"
        "scroll tableView 0 5000\n"
        "expect-text 团队情况\n"
        "expect-text 周明远\n"
        "expect-text 孙雨桐\n"
        "expect-text 郑凯\n"
        "tap-name planFooter\n"
        "alert-press 下载查看\n"
        "expect-no-text 团队情况\n"
        "wait 2\n"
        "tap-name back\n"
        "expect-text 团队情况\n";
    TestFolder home;
    std::string log;
    ASSERT_EQ(play(home.path(), tour, log), 0) << log;

    std::vector<fnd::Value> details = entriesOf("/project/getDetails.json");
    ASSERT_EQ(details.size(), 1u);
    EXPECT_EQ(entry(details[0], "id"), "");
    EXPECT_EQ(entry(details[0], "uid"), "u2001");
}
