/*
 * Tests `changeAddressVC` in both of its modes, chosen by whether an address is handed in. With an
 * address it edits that text and hands it to `block`. Without one it becomes a feedback form: its
 * `pjblock` receives the remark and a follow-up choice, then sends them through
 * `ZVUser::updateMeetingWithId` and passes the completion along. The editor closes only after that
 * completion, allows one send at a time and stays open when the send gets no answer.
 */
#include <gtest/gtest.h>

#include "Core/JYZTextView.h"
#include "Core/ZVUser.h"
#include "Meetings/changeAddressVC.h"
#include "UI/Label.h"
#include "UI/NavigationController.h"
#include "support/ScreenTest.h"

class changeAddressVCTest : public ScreenTest {
public:
    // The editor pushed over a plain screen, as its openers push it.
    void open(std::optional<std::string> address)
    {
        signIn(user(1));
        below = ui::ViewController::create();
        editor = changeAddressVC::create();
        editor->address = std::move(address);
        // Only the callback for the chosen mode is set, so a test in one mode can never trigger
        // the other.
        if (editor->address)
            editor->block = [this](const std::string& text) { handedBack.push_back(text); };
        else
            editor->pjblock = [this](const std::string& remark, int32_t choice, replyBlock completion) {
                feedback.emplace_back(remark, choice);
                // The completion is passed on unchanged, so the editor hears the outcome of the
                // real update request for m5.
                ZVUser::updateMeetingWithId("m5", choice, remark, std::move(completion));
            };
        show(below).push(editor, false);
        driver().advance(1);
    }
    std::string counter() { return driver().text(*editor->entry.numLabel); }
    std::string text() { return editor->entry.textView->text(); }
    bool isOnTop() { return topScreen() == editor.get(); }

    std::shared_ptr<ui::ViewController> below;
    std::shared_ptr<changeAddressVC> editor;
    std::vector<std::string> handedBack;
    std::vector<std::pair<std::string, int32_t>> feedback;
};

TEST_F(changeAddressVCTest, TheAddressEditorStartsWithTheAddressAndItsLength)
{
    open("杭州市西湖区文三路90号");
    EXPECT_EQ(editor->title(), "具体地址");
    EXPECT_EQ(text(), "杭州市西湖区文三路90号");
    // The address has 12 characters, and the counter counts characters against the limit of 50.
    EXPECT_EQ(counter(), "12/50");
    // The follow-up choices exist only in feedback mode.
    EXPECT_EQ(driver().viewNamed("保持跟进"), nullptr);
    // The address is set in its paragraph style: lines 25 high, the first indented, justified.
    const gfx::ParagraphStyle addressStyle {.firstLineHeadIndent = 20, .justified = true, .lineHeightMultiple = 20,
                                            .minimumLineHeight = 15, .maximumLineHeight = 25};
    EXPECT_EQ(editor->entry.textView->paragraphStyle(), addressStyle);
    EXPECT_EQ(editor->entry.textView->textColor(), gfx::Color::rgb(76, 75, 71));

    // A handed-in text over the limit shows whole until the first change.
    std::string longAddress(60, 'x');
    // A 60-character address is shown whole and counted as 60/50.
    open(longAddress);
    EXPECT_EQ(counter(), "60/50");
    // The first edit cuts the text to its first 50 characters, and the typed "y" is lost.
    ASSERT_TRUE(driver().type("textView", "y"));
    EXPECT_EQ(text(), std::string(50, 'x'));
    EXPECT_EQ(counter(), "50/50");
}

TEST_F(changeAddressVCTest, ConfirmingAnAddressHandsItBackOnlyWhenThereIsOne)
{
    open("文三路");
    ASSERT_TRUE(driver().type("textView", "90号"));
    ASSERT_TRUE(driver().tap("确认"));
    driver().advance(1);
    EXPECT_EQ(handedBack, std::vector<std::string> {"文三路90号"});
    EXPECT_FALSE(isOnTop());

    handedBack.clear();
    // With an empty address, "确认" closes the editor but hands nothing back.
    open("");
    ASSERT_TRUE(driver().tap("确认"));
    driver().advance(1);
    EXPECT_TRUE(handedBack.empty());
    EXPECT_FALSE(isOnTop());

    open("文三路");
    // Going back closes the editor without handing anything back.
    ASSERT_TRUE(driver().tapNamed("back"));
    driver().advance(1);
    EXPECT_TRUE(handedBack.empty());
}

TEST_F(changeAddressVCTest, FeedbackSendsTheChosenFollowUp)
{
    reply("/meeting/updateMeeting.json", R"({"retCode":1})");
    struct Case {
        const char* name;
        std::vector<const char*> taps;
        int32_t choice;
    };
    // Untouched, the choice is 6. "不跟进" makes it 7, and tapping "保持跟进" afterwards turns it back to
    // 6.
    const Case cases[] = {
        {"untouched", {}, 6},
        {"不跟进", {"不跟进"}, 7},
        {"back to 保持跟进", {"不跟进", "保持跟进"}, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        feedback.clear();
        open(std::nullopt);
        EXPECT_EQ(editor->title(), "反馈");
        // No initial text, and so no paragraph style.
        EXPECT_EQ(editor->entry.textView->paragraphStyle(), gfx::ParagraphStyle {});
        for (const char* tap : c.taps)
            ASSERT_TRUE(driver().tapNamed(tap));
        ASSERT_TRUE(driver().tap("确认"));
        driver().advance(2);
        // The remark is empty because nothing was typed.
        EXPECT_EQ(feedback, (std::vector<std::pair<std::string, int32_t>> {{"", c.choice}}));
        // The choice is sent as the update's status.
        EXPECT_EQ(lastEntry("/meeting/updateMeeting.json", "status"), std::to_string(c.choice));
        EXPECT_FALSE(isOnTop());
    }
}

// One feedback at a time: "确认" does nothing while one is on its way.
TEST_F(changeAddressVCTest, ASecondConfirmWhileSendingSendsNothing)
{
    reply("/meeting/updateMeeting.json", R"({"retCode":1})");
    holdReplies();
    open(std::nullopt);
    ASSERT_TRUE(driver().tap("确认"));
    // The second tap comes while the first send is held, so only one request goes out.
    ASSERT_TRUE(driver().tap("确认"));
    EXPECT_EQ(sent("/meeting/updateMeeting.json").size(), 1u);
    EXPECT_TRUE(isOnTop());
    host.transport().releaseAllHeld();
    driver().advance(1);
    // Once the held reply is released, the editor closes and the feedback has been recorded once.
    EXPECT_FALSE(isOnTop());
    EXPECT_EQ(feedback.size(), 1u);
}

// A feedback that never got an answer leaves the editor open, and it can be sent again.
TEST_F(changeAddressVCTest, AFeedbackWithoutAnswerCanBeSentAgain)
{
    // The request never gets an answer.
    failTransport("/meeting/updateMeeting.json");
    open(std::nullopt);
    ASSERT_TRUE(driver().type("textView", "再聊"));
    ASSERT_TRUE(driver().tap("确认"));
    driver().advance(1);
    EXPECT_TRUE(isOnTop());
    // A send with no answer shows no alert and leaves the editor open.
    EXPECT_TRUE(noAlert());
    ASSERT_TRUE(driver().tap("确认"));
    driver().advance(1);
    EXPECT_EQ(sent("/meeting/updateMeeting.json").size(), 2u);
    // The retry sends a second request, and the typed text is kept.
    EXPECT_EQ(text(), "再聊");
}
