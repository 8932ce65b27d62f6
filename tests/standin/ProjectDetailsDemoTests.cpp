#include <set>
#include <gtest/gtest.h>

#include "StandInFixture.h"

// The demo projects' details as the detail screens read them: every project
// answers, every address it names is served, and between them they show
// every links layout, projects with and without a team and with and without
// a business plan.
using ProjectDetailsDemoTest = StandInTest;

namespace {

bool present(const fnd::Value& project, const char* key)
{
    return !fnd::displayText(fnd::at(project, key)).empty();
}

} // namespace

TEST_F(ProjectDetailsDemoTest, EveryProjectHasFullDetailsAndTogetherTheyShowEveryVariant)
{
    std::set<int> layouts;
    int withTeam = 0;
    int withoutTeam = 0;
    int withPlan = 0;
    int withoutPlan = 0;
    for (const std::string page : {"1", "2", "3"}) {
        fnd::Value list = client.call("/project/query.json", investor({{"type", "1"}, {"keyWord", ""}, {"fields", ""},
                                                                       {"citys", ""}, {"raunds", ""}, {"pageNo", page}}));
        for (const auto& row : fnd::at(list, "data", "projects")) {
            const std::string id = fnd::textForm(fnd::at(row, "id"));
            SCOPED_TRACE(id);
            fnd::Value reply = client.call("/project/getDetails.json", investor({{"id", id}}));
            ASSERT_EQ(fnd::intValue(fnd::at(reply, "retCode")), 1);
            const fnd::Value& project = fnd::at(reply, "data", "project");
            for (const char* key : {"name", "intro", "field", "amount", "city", "raund", "uid", "address", "conference",
                                    "investment", "market", "product", "business", "company", "outcomes", "imageList"})
                EXPECT_TRUE(present(project, key)) << key;
            layouts.insert(1 + (present(project, "iosUrl") ? 1 : 0) + (present(project, "url") ? 2 : 0));
            auto team = fnd::parseJSON(fnd::textForm(fnd::at(project, "team")));
            ASSERT_TRUE(team && team->is_array());
            (team->empty() ? withoutTeam : withTeam)++;
            (present(project, "bpUrl") ? withPlan : withoutPlan)++;
            expectEveryAddressServed(project, *team);
        }
    }
    EXPECT_EQ(layouts, (std::set<int> {1, 2, 3, 4}));
    EXPECT_EQ(withTeam + withoutTeam, 28);
    EXPECT_GT(withoutTeam, 0);
    EXPECT_GT(withPlan, withoutPlan);
    EXPECT_GT(withoutPlan, 0);
}

// The followed list marks the projects the investor also collected, as the
// project list does, so their details open collected.
TEST_F(ProjectDetailsDemoTest, AFollowedProjectSaysWhetherItIsCollected)
{
    auto firstFollowed = [&] {
        fnd::Value reply = client.call("/project/getFollowingProjects.json", investor());
        EXPECT_EQ(fnd::at(reply, "data", "projects").size(), 1u);
        return fnd::Value(fnd::at(fnd::at(reply, "data", "projects"), 0));
    };
    EXPECT_EQ(fnd::textForm(fnd::at(firstFollowed(), "id")), "p103");
    EXPECT_FALSE(firstFollowed().contains("collectionId"));
    fnd::Value collect = client.call("/collection/modify.json", investor({{"projectId", "p103"}, {"isDelete", ""}}));
    ASSERT_EQ(fnd::intValue(fnd::at(collect, "retCode")), 1);
    EXPECT_TRUE(firstFollowed().contains("collectionId"));
}
