#include <string>
#include <vector>
#include <gtest/gtest.h>

#include "e2e/HeadlessTourTest.h"
#include "platform/TestFolder.h"

// The investor's projects tab of the real headless application against the
// stand-in's demo data (28 projects, three banners, pages of ten).
using ProjectsEndToEnd = HeadlessTourTest;

TEST_F(ProjectsEndToEnd, TheInvestorPagesFiltersAndSearchesTheProjects)
{
    const std::string tour = signInTour("13800000001") +
        // The first ten under the banners: the newest first.
        "expect-text 最新\n"
        "expect-text 云栖智算\n"
        "expect-text 3000万/杭州/A轮\n"
        // A pull-up brings the second page to the end of the list.
        "pull-up tableView\n"
        "wait 1\n"
        "drag tableView 0 -500\n"
        "expect-text 童趣剧场\n"
        // Only the medical projects after the filter.
        "tap 筛选\n"
        "expect-text 选择领域\n"
        "tap 医疗健康\n"
        "tap-name makesurebutton\n"
        "expect-text 青橙健康\n"
        "expect-no-text 云栖智算\n"
        // The search finds a project by a word of its name.
        "tap-name searchButton\n"
        "type searchField 康复\n"
        "return searchField\n"
        "expect-text 康复云\n"
        "expect-no-text 青橙健康\n";
    TestFolder home;
    std::string log;
    ASSERT_EQ(play(home.path(), tour, log), 0) << log;

    EXPECT_EQ(entriesOf("/user/getBanner.json").size(), 1u);
    std::vector<fnd::Value> queries = entriesOf("/project/query.json");
    ASSERT_GE(queries.size(), 4u);
    EXPECT_EQ(fnd::displayText(fnd::at(queries[0], "pageNo")), "1");
    EXPECT_EQ(fnd::displayText(fnd::at(queries[0], "type")), "1");
    EXPECT_EQ(fnd::displayText(fnd::at(queries[1], "pageNo")), "2");
    const fnd::Value& filtered = queries[queries.size() - 2];
    EXPECT_EQ(fnd::displayText(fnd::at(filtered, "type")), "3");
    EXPECT_EQ(fnd::displayText(fnd::at(filtered, "fields")), "103");
    EXPECT_EQ(fnd::displayText(fnd::at(queries.back(), "keyWord")), "康复");
    EXPECT_EQ(fnd::displayText(fnd::at(queries.back(), "type")), "");
}
