#include <gtest/gtest.h>

#include "Core/CustomButton.h"
#include "Core/HouseLook.h"
#include "FAconferenceTest.h"
#include "Graphics/GlyphPreparation.h"
#include "Graphics/Image.h"
#include "Meetings/thirdConCell.h"
#include "UI/RefreshFooter.h"
#include "UI/Screen.h"

using namespace meetingReplies;

TEST_F(FAconferenceTest, TheFirstShowingAsksOnlyForTheMeetingsToConfirm)
{
    answerAllEmpty();
    open();
    EXPECT_EQ(pagesAsked("notConfirm"), std::vector<std::string> {"1"});
    EXPECT_TRUE(pagesAsked("confirm").empty());
    EXPECT_TRUE(pagesAsked("end").empty());
    EXPECT_EQ(navigation->topViewController()->title(), "会议");
    EXPECT_EQ(driver().textColor(*screen->Unconfirmed), HouseColors::themeRed);
    EXPECT_EQ(driver().textColor(*screen->Confirmed), gfx::Color::rgb(153, 153, 153));
    EXPECT_EQ(driver().textColor(*screen->end), gfx::Color::rgb(153, 153, 153));
    EXPECT_NE(driver().viewWithText("暂无会议"), nullptr);
    EXPECT_FALSE(screen->svc->isViewLoaded());
    EXPECT_FALSE(screen->tvc->isViewLoaded());
}

// Each list asks for its first page on its first tap only; coming back to a
// list finds its rows, its page counter and its scroll position as they were.
TEST_F(FAconferenceTest, SwitchingLoadsEachListOnceAndKeepsItsState)
{
    std::vector<fnd::Value> first, second;
    for (int index = 1; index <= 6; ++index) {
        first.push_back(projectSideMeeting("m" + std::to_string(index), 1));
        second.push_back(projectSideMeeting("m" + std::to_string(index + 6), 1));
    }
    answer("notConfirm", page(first), 1);
    answer("notConfirm", page(second), 2);
    answer("confirm", page({projectSideMeeting("c1", 2)}, true));
    answer("end", page({projectSideMeeting("e1", 4)}, true));
    open();
    ASSERT_TRUE(driver().pullUp(*screen->fvc->tableView));
    driver().advance(1);
    ASSERT_EQ(screen->fvc->list()->count(), 12);
    ASSERT_TRUE(driver().scrollTo(*screen->fvc->tableView, {0, 400}));
    const gfx::Point scrolled = screen->fvc->tableView->contentOffset();

    ASSERT_TRUE(driver().tap("已确认"));
    driver().advance(1);
    EXPECT_EQ(ids(*screen->svc), std::vector<std::string> {"c1"});
    EXPECT_EQ(driver().textColor(*screen->Confirmed), HouseColors::themeRed);
    EXPECT_EQ(driver().textColor(*screen->Unconfirmed), gfx::Color::rgb(153, 153, 153));
    EXPECT_FALSE(driver().isVisible(*screen->fvc->tableView));
    ASSERT_TRUE(driver().tap("已结束"));
    driver().advance(1);
    EXPECT_EQ(ids(*screen->tvc), std::vector<std::string> {"e1"});

    ASSERT_TRUE(driver().tap("待确认"));
    ASSERT_TRUE(driver().tap("待确认")); // the chosen one again changes nothing
    ASSERT_TRUE(driver().tap("已确认"));
    ASSERT_TRUE(driver().tap("待确认"));
    driver().advance(1);
    EXPECT_EQ(pagesAsked("notConfirm"), (std::vector<std::string> {"1", "2"}));
    EXPECT_EQ(pagesAsked("confirm"), std::vector<std::string> {"1"});
    EXPECT_EQ(pagesAsked("end"), std::vector<std::string> {"1"});
    EXPECT_EQ(screen->fvc->list()->count(), 12);
    EXPECT_EQ(screen->fvc->list()->page(), 2);
    EXPECT_EQ(screen->fvc->tableView->contentOffset(), scrolled);
    EXPECT_TRUE(driver().isVisible(*screen->fvc->tableView));
    EXPECT_EQ(screen->fvc->view()->superview(), screen->backgroundview.get());
    EXPECT_EQ(screen->svc->view()->superview(), nullptr);
    EXPECT_EQ(screen->tvc->view()->superview(), nullptr);
}

// The lists push onto the tab's own stack and present over it.
TEST_F(FAconferenceTest, TheListsPushAndPresentThroughTheTab)
{
    answerAllEmpty();
    answer("confirm", page({projectSideMeeting("c1", 2)}, true));
    open();
    ASSERT_TRUE(driver().tap("已确认"));
    driver().advance(1);
    EXPECT_EQ(screen->svc->navigationController(), navigation.get());
    ASSERT_TRUE(driver().tap("取消会议"));
    EXPECT_TRUE(alertShows("提示", "是否取消会议", {"确定", "取消"}));
    ASSERT_TRUE(pressAlert("取消"));

    storeServiceAccount();
    ASSERT_TRUE(driver().tapNamed("kefu"));
    driver().advance(1);
    EXPECT_EQ(navigation->topViewController()->title(), "岚鲸小秘书");
    EXPECT_FALSE(tabs->isTabBarVisible());
    navigation->pop(false);
    driver().advance(1);
    EXPECT_TRUE(tabs->isTabBarVisible());
    // Coming back reloads nothing.
    EXPECT_EQ(pagesAsked("confirm"), std::vector<std::string> {"1"});
    EXPECT_EQ(pagesAsked("notConfirm"), std::vector<std::string> {"1"});
}

class FAconferenceRemarkTest : public FAconferenceTest {
public:
    // The ended list with two pages loaded, its first row ready for a remark.
    void openEndedList()
    {
        answer("notConfirm", page({}, true));
        answer("end", page({projectSideMeeting("e6", 6), projectSideMeeting("e5", 5)}), 1);
        answer("end", page({projectSideMeeting("e7", 7)}, true), 2);
        open();
        ASSERT_TRUE(driver().tap("已结束"));
        driver().advance(1);
        ASSERT_TRUE(driver().pullUp(*screen->tvc->tableView));
        driver().advance(1);
        ASSERT_EQ(ids(*screen->tvc), (std::vector<std::string> {"e6", "e5", "e7"}));
    }
};

TEST_F(FAconferenceRemarkTest, AFailedRemarkKeepsTheEditorAndItsText)
{
    openEndedList();
    ASSERT_TRUE(driver().tap("添加备注"));
    driver().advance(1);
    ASSERT_EQ(navigation->topViewController()->title(), "备注");
    EXPECT_TRUE(tabs->isTabBarVisible());

    reply(kUpdate, R"({"retCode":0,"msg":"会议不存在"})");
    ASSERT_TRUE(driver().type("textView", "下周补充数据"));
    ASSERT_TRUE(driver().tap("确认"));
    driver().advance(1);
    EXPECT_TRUE(alertShows("提示", "会议不存在", {"确定"}));
    ASSERT_TRUE(pressAlert("确定"));
    EXPECT_EQ(navigation->topViewController()->title(), "备注");
    EXPECT_EQ(driver().text(*driver().viewNamed("textView")), "下周补充数据");
    EXPECT_EQ(driver().viewWithText("备注成功"), nullptr);
    EXPECT_EQ(pagesAsked("end"), (std::vector<std::string> {"1", "2"}));
    EXPECT_EQ(lastEntry(kUpdate, "id"), "e6");
    EXPECT_EQ(lastEntry(kUpdate, "flag"), "6");
    EXPECT_EQ(lastEntry(kUpdate, "projectRemark"), "下周补充数据");
}

// After the server took the remark the ended list starts again from its first
// page, which replaces every row it had.
TEST_F(FAconferenceRemarkTest, ASavedRemarkReloadsTheEndedListFromItsFirstPage)
{
    openEndedList();
    ASSERT_TRUE(driver().tap("添加备注"));
    driver().advance(1);
    reply(kUpdate, R"({"retCode":1,"msg":"备注已保存"})");
    fnd::Value remarked = projectSideMeeting("e6", 6);
    remarked["projectRemark"] = "下周补充数据";
    answer("end", page({remarked}, true), 1);
    ASSERT_TRUE(driver().type("textView", "下周补充数据"));
    ASSERT_TRUE(driver().tap("确认"));
    driver().advance(0.5);
    EXPECT_NE(driver().viewWithText("备注成功"), nullptr);
    driver().advance(1);
    EXPECT_EQ(navigation->topViewController(), screen.get());
    EXPECT_EQ(pagesAsked("end"), (std::vector<std::string> {"1", "2", "1"}));
    EXPECT_EQ(ids(*screen->tvc), std::vector<std::string> {"e6"});
    EXPECT_EQ(screen->tvc->list()->page(), 1);
    EXPECT_FALSE(screen->tvc->tableView->refreshFooter()->hasNoMoreData());
    EXPECT_NE(driver().viewWithText("备注: 下周补充数据"), nullptr);
}

// A remark whose answer was lost may have been kept: the editor stays with
// its text, the person is told the outcome is unknown, and the ended list
// loads its first page again when the person goes back to it.
TEST_F(FAconferenceRemarkTest, ARemarkWhoseAnswerWasLostReloadsTheEndedListOnTheWayBack)
{
    openEndedList();
    ASSERT_TRUE(driver().tap("添加备注"));
    driver().advance(1);
    loseReply(kUpdate);
    ASSERT_TRUE(driver().type("textView", "下周补充数据"));
    ASSERT_TRUE(driver().tap("确认"));
    driver().drain();
    EXPECT_NE(driver().viewWithText("网络异常，请稍后刷新查看结果"), nullptr);
    EXPECT_TRUE(noAlert());
    EXPECT_EQ(navigation->topViewController()->title(), "备注");
    EXPECT_EQ(driver().text(*driver().viewNamed("textView")), "下周补充数据");
    EXPECT_EQ(pagesAsked("end"), (std::vector<std::string> {"1", "2"}));

    fnd::Value remarked = projectSideMeeting("e6", 6);
    remarked["projectRemark"] = "下周补充数据";
    answer("end", page({remarked}, true), 1);
    ASSERT_TRUE(driver().backSwipe());
    driver().advance(1);
    EXPECT_EQ(navigation->topViewController(), screen.get());
    EXPECT_EQ(pagesAsked("end"), (std::vector<std::string> {"1", "2", "1"}));
    EXPECT_EQ(ids(*screen->tvc), std::vector<std::string> {"e6"});
}

namespace {

// Two characters no other test shows, different for each `index`.
std::string rareName(int index)
{
    std::string name;
    for (int code = 0x9A00 + 2 * index; code < 0x9A00 + 2 * index + 2; ++code) {
        name += static_cast<char>(0xE0 | (code >> 12));
        name += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        name += static_cast<char>(0x80 | (code & 0x3F));
    }
    return name;
}

} // namespace

// The tab readies its fixed texts and pictures when it is made, and a page's
// first cards have their texts' glyphs drawn as the page is read, before the
// frame that shows them; the rest wait until they show.
TEST_F(FAconferenceTest, WhatTheFirstShowingDrawsIsReadiedBeforeIt)
{
    std::vector<fnd::Value> meetings;
    for (int index = 0; index < 14; ++index) {
        meetings.push_back(projectSideMeeting("m" + std::to_string(index), 1));
        meetings.back()["investmentName"] = rareName(index);
    }
    answer("notConfirm", page(meetings, true));
    make();
    driver().advance(0.1);
    const double scale = ui::Screen::main().scale();
    EXPECT_TRUE(gfx::glyphsPrepared(gfx::Font::boldSystem(17), scale, "会议"));
    EXPECT_TRUE(gfx::glyphsPrepared(gfx::Font::system(16), scale, "待确认已确认已结束"));
    EXPECT_TRUE(gfx::glyphsPrepared(gfx::Font::system(14), scale, "暂无会议"));
    EXPECT_TRUE(gfx::isPictureReady("会议日程－无"));
    EXPECT_TRUE(gfx::isPictureReady("电话-"));

    show();

    ASSERT_EQ(screen->fvc->list()->count(), 14);
    for (int index = 0; index < 14; ++index)
        EXPECT_EQ(gfx::glyphsPrepared(gfx::Font::system(18), scale, rareName(index)), index < 12) << "row " << index;
    EXPECT_TRUE(gfx::glyphsPrepared(gfx::Font::system(12), scale, "青岚创投杭州市西湖区文三路90号确认会议取消会议"));
}
