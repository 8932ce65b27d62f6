#include <gtest/gtest.h>

#include "Core/helperTool.h"
#include "Graphics/TextLayout.h"
#include "Projects/ProjectDetailLayout.h"
#include "Projects/projectDetailsMd.h"
#include "Projects/secondCell.h"
#include "UI/CellHeight.h"
#include "UI/TableView.h"
#include "support/RepeatedText.h"
#include "support/TestHost.h"

namespace {

constexpr double W = 375;

struct Host {
    const char* name;
    DetailTableVariant variant;
};
const Host kHosts[] = {{"investor", kInvestorDetails}, {"own project", kOwnProjectDetails}, {"meeting", kMeetingDetails}};

projectDetailsMd project(const std::string& json)
{
    projectDetailsMd pmd;
    pmd.setValuesForKeysWithDictionary(*fnd::parseJSON(json));
    return pmd;
}

double h(const std::string& item)
{
    return helperTool::calculateheight(item, 14).height();
}

class ProjectDetailLayoutTest : public ::testing::Test {
protected:
    TestHost host; // the screen the layout measures on
};

} // namespace

// Seven sections without members, eight with; only "项目详情" has three rows.
// Headers: section 0 is 1 high without a view, section 4 has none except
// from a meeting, where "相关链接" heads it; the own project alone has a
// footer, under its last section.
TEST_F(ProjectDetailLayoutTest, SectionsHeadersAndFootersPerHost)
{
    const projectDetailsMd pmd = project("{}");
    for (const Host& h : kHosts) {
        for (long members : {0L, 2L}) {
            SCOPED_TRACE(std::string(h.name) + " with " + std::to_string(members) + " members");
            ProjectDetailLayout layout(h.variant, pmd, members);
            const long sections = members ? 8 : 7;
            ASSERT_EQ(layout.numberOfSections(), sections);
            const bool meeting = h.variant.linksTitleIsSectionHeader;
            const std::vector<std::optional<std::string>> titles {
                std::nullopt, "会议情况", "投资亮点", "项目详情", meeting ? std::optional<std::string>("相关链接") : std::nullopt,
                "运营数据", "公司信息", "团队情况"};
            for (long section = 0; section < sections; ++section) {
                SCOPED_TRACE(section);
                EXPECT_EQ(layout.numberOfRows(section), section == 3 ? 3 : 1);
                EXPECT_EQ(layout.headerTitle(section), titles[static_cast<size_t>(section)]);
                const double header = section == 0 ? 1 : section == 4 && !meeting ? 0 : 40;
                EXPECT_EQ(layout.headerHeight(section), header);
                const bool footer = h.variant.planFooter && section == sections - 1;
                EXPECT_EQ(layout.footerHeight(section), footer ? 40 : 0);
            }
        }
    }
}

// Item rows: 16 above each item and below the last, "项目详情" 32 more for
// its title; an absent text has no items, an empty one a single empty item.
TEST_F(ProjectDetailLayoutTest, ItemRowsAndTheirHeights)
{
    const projectDetailsMd pmd = project(R"({"investment": "甲/n乙乙乙/n丙", "market": "", "product": "一项",
        "outcomes": "长长的一项运营数据，长到在一行里放不下，所以会折成两行或者更多行来显示"})");
    ProjectDetailLayout layout(kInvestorDetails, pmd, 0);
    struct Case {
        const char* name;
        long section;
        long row;
        std::vector<std::string> items;
        double height;
    };
    const std::string longItem = "长长的一项运营数据，长到在一行里放不下，所以会折成两行或者更多行来显示";
    const Case cases[] = {
        {"three investment items", 2, 0, {"甲", "乙乙乙", "丙"}, 16 + 3 * 16 + h("甲") + h("乙乙乙") + h("丙")},
        {"empty market: one empty item", 3, 0, {""}, 48 + 16 + 0},
        {"one product item", 3, 1, {"一项"}, 48 + 16 + h("一项")},
        {"absent business: no items", 3, 2, {}, 48},
        {"a wrapped outcome", 5, 0, {longItem}, 16 + 16 + h(longItem)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(layout.itemsOf(c.section, c.row), c.items);
        EXPECT_DOUBLE_EQ(layout.itemRowHeight(c.section, c.row), c.height);
    }
    EXPECT_GT(h(longItem), h("一项")) << "the long outcome wraps";
    // Each item starts 16 below the one before; the last ends 16 above the row's end.
    const std::vector<gfx::Rect> frames = layout.itemFrames(2, 0);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0], (gfx::Rect {16, 16, W - 32, h("甲")}));
    EXPECT_DOUBLE_EQ(frames[1].minY(), frames[0].maxY() + 16);
    EXPECT_DOUBLE_EQ(frames[2].maxY() + 16, layout.itemRowHeight(2, 0));
    EXPECT_DOUBLE_EQ(layout.itemFrames(3, 1)[0].minY(), 48);
    EXPECT_EQ(ProjectDetailLayout::rowTitle(3, 0), "市场概况");
    EXPECT_EQ(ProjectDetailLayout::rowTitle(3, 1), "产品概述");
    EXPECT_EQ(ProjectDetailLayout::rowTitle(3, 2), "商业模式");
}

// Of a server's megabyte an items row reads only what a label lays out: the
// items come from that part (an unbroken megabyte is one item no longer than
// it, a megabyte of short items gives no more items than it holds) and are
// measured as the whole text was.
TEST_F(ProjectDetailLayoutTest, ItemsOfAMegabyteComeFromWhatALabelLaysOut)
{
    constexpr size_t kMegabyte = 1 << 20;
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"one unbroken megabyte", filledTo("投资人认证后可以查看全部项目的详细资料", kMegabyte)},
        {"a megabyte of short items", filledTo("亮点/n", kMegabyte)},
        {"a megabyte of long items", filledTo(std::string(3000, 'x') + "/n", kMegabyte)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        projectDetailsMd pmd;
        pmd.investment = c.text;
        ProjectDetailLayout layout(kInvestorDetails, pmd, 0);
        const std::vector<std::string> items = layout.itemsOf(2, 0);
        const std::string_view laidOut = gfx::TextLayout::keptPart(c.text);
        ASSERT_FALSE(items.empty());
        size_t read = 0;
        for (const std::string& item : items)
            read += item.size() + 2;
        EXPECT_LE(read, laidOut.size() + 2) << "read past what a label lays out";
        EXPECT_EQ(items.front(), projectDetailsMd::items(c.text).front().substr(0, items.front().size()));
        EXPECT_DOUBLE_EQ(ProjectDetailLayout::itemHeight(items.front()),
                         ProjectDetailLayout::itemHeight(projectDetailsMd::items(c.text).front()));
    }
}

// The meeting text's row is measured without its cell, as high as the cell
// lays itself out, whatever the text; the text rows measured together are
// the rows measured one by one.
TEST_F(ProjectDetailLayoutTest, TextRowsMeasuredWithoutTheirCells)
{
    auto table = ui::TableView::create({0, 0, W, 667});
    struct Case {
        const char* name;
        projectDetailsMd::Text conference;
    };
    const Case cases[] = {
        {"absent", std::nullopt},
        {"empty", std::string()},
        {"one line", std::string("工作日白天优先")},
        {"wrapped", filledTo("宋立可在深圳面聊，也可先电话沟通，工作日优先。", 400)},
        {"a megabyte", filledTo("宋立可在深圳面聊，也可先电话沟通，工作日优先。", 1 << 20)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        projectDetailsMd pmd;
        pmd.conference = c.conference;
        pmd.investment = "甲/n乙乙乙";
        pmd.business = c.conference;
        pmd.company = c.conference;
        ProjectDetailLayout layout(kInvestorDetails, pmd, 1);
        const double cell = ui::cellHeight<secondCell>(*table, "secondCell", W, [&](secondCell& measured) {
            measured.setPmd(pmd);
        });
        EXPECT_DOUBLE_EQ(layout.conferenceRowHeight(), cell);
        const DetailTextHeights heights = layout.measureTextRows();
        EXPECT_DOUBLE_EQ(heights.conference, layout.conferenceRowHeight());
        EXPECT_DOUBLE_EQ(heights.itemRow(2, 0), layout.itemRowHeight(2, 0));
        for (long row = 0; row < 3; ++row)
            EXPECT_DOUBLE_EQ(heights.itemRow(3, row), layout.itemRowHeight(3, row)) << row;
        EXPECT_DOUBLE_EQ(heights.itemRow(5, 0), layout.itemRowHeight(5, 0));
        EXPECT_DOUBLE_EQ(heights.company, layout.companyRowHeight());
    }
}

TEST_F(ProjectDetailLayoutTest, CompanyAndTeamHeights)
{
    const projectDetailsMd pmd = project(R"({"company": "杭州云栖智算科技有限公司"})");
    ProjectDetailLayout layout(kInvestorDetails, pmd, 2);
    EXPECT_GT(layout.companyHeight(), 0);
    EXPECT_DOUBLE_EQ(layout.companyRowHeight(), layout.companyHeight() + 34);
    EXPECT_DOUBLE_EQ(layout.teamRowHeight(), 16 + 2 * 64);
    EXPECT_DOUBLE_EQ(ProjectDetailLayout(kInvestorDetails, project("{}"), 0).companyRowHeight(), 34);
}

// A link counts when its address is a non-empty text: absent counts like
// empty, so no "APP下载" or empty-titled link shows for a missing address.
TEST_F(ProjectDetailLayoutTest, LinksLayoutNumbers)
{
    struct Case {
        const char* name;
        const char* links;
        long layout;
    };
    const Case cases[] = {
        {"both absent", "{}", 1},
        {"both empty", R"({"iosUrl": "", "url": ""})", 1},
        {"both null", R"({"iosUrl": null, "url": null})", 1},
        {"app only", R"({"iosUrl": "http://a", "url": ""})", 2},
        {"app, web absent", R"({"iosUrl": "http://a"})", 2},
        {"web only", R"({"iosUrl": "", "url": "http://w"})", 3},
        {"web, app absent", R"({"url": "http://w"})", 3},
        {"both", R"({"iosUrl": "http://a", "url": "http://w"})", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(linksLayoutNumber(project(c.links)), c.layout);
    }
}

// Where the links go, per host and layout: the investor centres a single link
// under its own "相关链接" strip; the own project starts it at the middle; the
// meeting has the strip as a section header, so the row is 40 lower and
// shorter, and keeps the app link at the right.
TEST_F(ProjectDetailLayoutTest, LinksRowPerHost)
{
    const std::string web = "http://w.cn/a";
    const double w = ProjectDetailLayout::linkTitleWidth(web);
    using R = gfx::Rect;
    struct Case {
        const char* name;
        DetailTableVariant variant;
        std::string links;
        double height;
        bool headed;
        std::optional<R> webPicture, webButton, appPicture, appButton;
    };
    const std::string app = R"("iosUrl": "http://a.cn/app")";
    const std::string url = R"("url": ")" + web + "\"";
    const Case cases[] = {
        {"investor, none", kInvestorDetails, "{}", 0, false, {}, {}, {}, {}},
        {"investor, both", kInvestorDetails, "{" + app + "," + url + "}", 158, true, R {60, 56, 48, 48},
         R {84 - w / 2, 114, w, 30}, R {W - 108, 56, 48, 48}, R {W - 108, 114, 50, 30}},
        {"investor, app", kInvestorDetails, "{" + app + "}", 158, true, {}, {}, R {W / 2 - 24, 56, 48, 48},
         R {W / 2 - 24, 114, 48, 48}},
        {"investor, web", kInvestorDetails, "{" + url + "}", 158, true, R {W / 2 - 24, 56, 48, 48},
         R {W / 2 - w / 2, 114, w, 30}, {}, {}},
        {"own project, app", kOwnProjectDetails, "{" + app + "}", 158, true, {}, {}, R {W / 2, 56, 48, 48},
         R {W / 2, 114, 48, 48}},
        {"own project, web", kOwnProjectDetails, "{" + url + "}", 158, true, R {W / 2, 56, 48, 48},
         R {W / 2, 114, w, 30}, {}, {}},
        {"meeting, none", kMeetingDetails, "{}", 0, false, {}, {}, {}, {}},
        {"meeting, both", kMeetingDetails, "{" + app + "," + url + "}", 118, false, R {60, 16, 48, 48},
         R {84 - w / 2, 74, w, 30}, R {W - 108, 16, 48, 48}, R {W - 108, 74, 50, 30}},
        {"meeting, app", kMeetingDetails, "{" + app + "}", 118, false, {}, {}, R {W - 108, 16, 48, 48},
         R {W - 108, 74, 50, 30}},
        {"meeting, web", kMeetingDetails, "{" + url + "}", 118, false, R {W / 2, 16, 48, 48}, R {W / 2, 74, w, 30},
         {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const projectDetailsMd pmd = project(c.links);
        ProjectDetailLayout layout(c.variant, pmd, 0);
        EXPECT_EQ(layout.linksRowHeight(), c.height);
        const LinkFrames frames = layout.linkFrames();
        EXPECT_EQ(frames.headed, c.headed);
        EXPECT_EQ(frames.webPicture, c.webPicture);
        EXPECT_EQ(frames.webButton, c.webButton);
        EXPECT_EQ(frames.appPicture, c.appPicture);
        EXPECT_EQ(frames.appButton, c.appButton);
    }
}

// A long address truncates where its link stands instead of running off the
// view or over the app link.
TEST_F(ProjectDetailLayoutTest, ALongAddressStaysWithinItsPlace)
{
    const std::string longUrl = "http://127.0.0.1:41234/files/sites/p101-with-a-rather-long-name.html";
    ASSERT_GT(ProjectDetailLayout::linkTitleWidth(longUrl), 2 * 84);
    for (const Host& h : kHosts) {
        for (const char* app : {"", "http://a.cn"}) {
            SCOPED_TRACE(std::string(h.name) + (*app ? " with app link" : ""));
            projectDetailsMd pmd;
            pmd.url = longUrl;
            pmd.iosUrl = std::string(app);
            const LinkFrames frames = ProjectDetailLayout(h.variant, pmd, 0).linkFrames();
            ASSERT_TRUE(frames.webButton);
            EXPECT_GE(frames.webButton->minX(), 0);
            EXPECT_LE(frames.webButton->maxX(), W);
            if (frames.appButton) {
                EXPECT_LE(frames.webButton->maxX(), frames.appButton->minX());
            }
        }
    }
}
