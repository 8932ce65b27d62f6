#include <algorithm>
#include <gtest/gtest.h>

#include "Graphics/Image.h"
#include "Projects/ProjectDetailTable.h"
#include "Projects/ProjectDetailsOpener.h"
#include "Projects/projectDetailsMd.h"
#include "Projects/teamView.h"
#include "UI/ImageView.h"
#include "UI/TableView.h"
#include "UI/TableViewCell.h"
#include "projects/DetailScreenTest.h"

namespace {

using Texts = std::vector<std::string>;

class ProjectDetailTableTest : public DetailScreenTest {
public:
    void open(const fnd::Value& project)
    {
        signIn(user(1));
        ProjectDetailsHandOver handOver;
        handOver.pmd = projectDetailsMd::fromProject(project);
        handOver.jsonArray = jsonstring(handOver.pmd->team);
        handOver.myid = "p1";
        showOverList(makeProjectDetailsScreen(std::move(handOver)));
    }
    Texts rowTexts(long section, long row = 0)
    {
        ui::TableViewCell* cell = cellAt(section, row);
        return cell ? textsIn(*cell) : Texts {"no cell"};
    }
};

} // namespace

// The rows of "项目详情" share their cells through the reuse queue: scrolled
// away and back, each row shows its own title and items, never another's.
TEST_F(ProjectDetailTableTest, ReusedItemRowsShowTheirOwnTitleAndItems)
{
    open(fullProject({{"market", "市场一/n市场二"}, {"product", "产品一"}, {"business", nullptr}}));
    const Texts expected[] = {{"市场概况", "市场一", "市场二"}, {"产品概述", "产品一"}, {"商业模式"}};
    for (int pass = 0; pass < 3; ++pass) {
        for (long row : {2L, 0L, 1L}) {
            SCOPED_TRACE("pass " + std::to_string(pass) + ", row " + std::to_string(row));
            EXPECT_EQ(rowTexts(3, row), expected[row]);
            table().setContentOffset({0, table().contentSize().height - table().bounds().height()});
            table().layoutIfNeeded();
        }
    }
    EXPECT_EQ(rowTexts(2), (Texts {"亮点一", "亮点二", "亮点三"}));
    EXPECT_EQ(rowTexts(5), (Texts {"数据一", "数据二"}));
}

// Members show name, position and introduction; one without a picture keeps
// the default portrait. Each row is as high as its table says.
TEST_F(ProjectDetailTableTest, TeamRowsAndTheirHeights)
{
    open(fullProject());
    ASSERT_EQ(table().numberOfSections(), 8);
    EXPECT_EQ(rowTexts(7), (Texts {"周明远", "CEO", "十年经验", "孙雨桐", "CTO", "分布式系统博士"}));
    EXPECT_DOUBLE_EQ(table().rectForRowAtIndexPath(ui::IndexPath::forRow(0, 7)).height(), 16 + 2 * 64);
    auto* member = dynamic_cast<teamView*>(cellAt(7)->contentView()->subviews().front().get());
    ASSERT_NE(member, nullptr);
    EXPECT_EQ(member->header()->image(), gfx::imageNamed("详情头像"));
    EXPECT_EQ(rowTexts(6), (Texts {"杭州云栖智算科技有限公司"}));
    EXPECT_EQ(rowTexts(1), (Texts {"工作日白天优先"}));
}

// A project with absent texts shows its sections empty, never "(null)".
TEST_F(ProjectDetailTableTest, AbsentTextsShowAsNothing)
{
    open(fnd::Value {{"name", "只有名字"}, {"amount", nullptr}, {"team", "[]"}});
    ASSERT_EQ(table().numberOfSections(), 7);
    EXPECT_EQ(rowTexts(0), (Texts {"只有名字", "万//"}));
    for (long section : {1L, 2L, 5L, 6L})
        EXPECT_EQ(rowTexts(section), Texts {}) << section;
    EXPECT_EQ(rowTexts(3, 0), Texts {"市场概况"});
    EXPECT_DOUBLE_EQ(table().rectForRowAtIndexPath(ui::IndexPath::forRow(0, 4)).height(), 0);
    EXPECT_DOUBLE_EQ(table().rectForRowAtIndexPath(ui::IndexPath::forRow(0, 2)).height(), 16);
    EXPECT_DOUBLE_EQ(table().rectForRowAtIndexPath(ui::IndexPath::forRow(1, 3)).height(), 48);
}
