/*
 * Tests the remark editor pushed over a plain screen for meeting m6. Its `block` records every
 * remark handed back. An empty remark is stopped with a toast. A remark is handed back and the
 * editor closed only after the server accepts it, a refusal keeps the text, and leaving by swiping
 * back sends nothing.
 */
#include <gtest/gtest.h>

#include "Core/JYZTextView.h"
#include "Meetings/beizhuVC.h"
#include "MeetingReplies.h"
#include "UI/Label.h"
#include "UI/NavigationController.h"
#include "support/ScreenTest.h"

using namespace meetingReplies;

class beizhuVCTest : public ScreenTest {
public:
    // The editor pushed over a plain screen, as the meetings tab pushes it.
    void open()
    {
        // A user must be signed in before the editor is shown.
        signIn(user(2));
        below = ui::ViewController::create();
        editor = beizhuVC::create();
        editor->meetigID = "m6";
        editor->block = [this](const std::string& remark) { handedBack.push_back(remark); };
        // The push is not animated, and advancing lets it finish.
        show(below).push(editor, false);
        driver().advance(1);
    }
    std::string counter() { return driver().text(*editor->entry.numLabel); }
    std::string text() { return editor->entry.textView->text(); }
    bool isOnTop() { return topScreen() == editor.get(); }

    std::shared_ptr<ui::ViewController> below;
    std::shared_ptr<beizhuVC> editor;
    std::vector<std::string> handedBack;
};

TEST_F(beizhuVCTest, OpensEmptyWithItsPlaceholderAndCounter)
{
    open();
    EXPECT_EQ(editor->title(), "备注");
    EXPECT_EQ(text(), "");
    EXPECT_EQ(editor->entry.textView->placeholder(), "说点什么吧");
    EXPECT_EQ(counter(), "0/50");
}

TEST_F(beizhuVCTest, AnEmptyRemarkIsNotSent)
{
    open();
    ASSERT_TRUE(driver().tap("确认"));
    // The toast appears, nothing is sent and the editor stays.
    EXPECT_NE(driver().viewWithText("请输入内容"), nullptr);
    driver().advance(2);
    EXPECT_TRUE(sent(kUpdate).empty());
    EXPECT_TRUE(isOnTop());
    EXPECT_TRUE(handedBack.empty());
}

// The completion hears of a remark only once the server took it; a refusal
// shows the server's words and leaves the text to try again.
TEST_F(beizhuVCTest, TheRemarkIsReportedOnlyAfterTheServerTookIt)
{
    open();
    // The first send is refused. Its msg appears in an alert and the typed text stays.
    reply(kUpdate, R"({"retCode":0,"msg":"会议当前的状态不能进行此操作"})");
    ASSERT_TRUE(driver().type("textView", "下周补充数据"));
    ASSERT_TRUE(driver().tap("确认"));
    driver().advance(1);
    EXPECT_TRUE(alertShows("提示", "会议当前的状态不能进行此操作", {"确定"}));
    ASSERT_TRUE(pressAlert("确定"));
    EXPECT_TRUE(isOnTop());
    EXPECT_EQ(text(), "下周补充数据");
    EXPECT_TRUE(handedBack.empty());

    reply(kUpdate, R"({"retCode":1})");
    holdReplies();
    ASSERT_TRUE(driver().tap("确认"));
    // The second tap comes while the first send is held, so it sends nothing and the editor stays.
    ASSERT_TRUE(driver().tap("确认")); // one remark at a time
    EXPECT_TRUE(isOnTop());
    holdReplies(false);
    host.transport().releaseAllHeld();
    driver().advance(1);
    EXPECT_EQ(handedBack, std::vector<std::string> {"下周补充数据"});
    EXPECT_FALSE(isOnTop());
    std::vector<DecodedRequest> remarks = sent(kUpdate);
    // Two sends in all: the refused one and the accepted one.
    ASSERT_EQ(remarks.size(), 2u);
    // The accepted send carries the meeting id, flag 6 and the typed remark.
    EXPECT_EQ(entryOf(remarks, 1, "id"), "m6");
    EXPECT_EQ(entryOf(remarks, 1, "flag"), "6");
    EXPECT_EQ(entryOf(remarks, 1, "projectRemark"), "下周补充数据");
}

TEST_F(beizhuVCTest, LeavingByTheBackArrowSendsNothing)
{
    open();
    ASSERT_TRUE(driver().type("textView", "草稿"));
    ASSERT_TRUE(driver().backSwipe());
    driver().advance(1);
    EXPECT_FALSE(isOnTop());
    EXPECT_TRUE(sent(kUpdate).empty());
    EXPECT_TRUE(handedBack.empty());
}
