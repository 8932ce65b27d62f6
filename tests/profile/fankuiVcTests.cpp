#include <memory>
#include <string>
#include <gtest/gtest.h>

#include "Core/JYZTextView.h"
#include "Profile/fankuiVc.h"
#include "UI/Label.h"
#include "profile/ProfileTest.h"
#include "support/RepeatedText.h"

namespace {

constexpr const char* kFeedbackPath = "/collection/query.json";

class FankuiVcTest : public ProfileTest {
public:
    void SetUp() override
    {
        signIn(user(1));
        screen = fankuiVc::create();
        screen->setBlock([this] { ++completions; });
        pushOverCentre(screen);
    }

    std::string counter() { return screen->entry.numLabel->text(); }
    std::string text() { return screen->entry.textView->text(); }

    std::shared_ptr<fankuiVc> screen;
    int completions = 0;
};

} // namespace

// A paste of 51 units or more is refused whole; a shorter one is taken and then cut.
TEST_F(FankuiVcTest, LongPasteIsRefusedAndShortPasteIsCut)
{
    ASSERT_TRUE(driver().paste(*screen->entry.textView, repeated("b", 60)));
    EXPECT_EQ(text(), "");
    EXPECT_EQ(counter(), "0/50");

    ASSERT_TRUE(driver().paste(*screen->entry.textView, repeated("b", 30)));
    ASSERT_TRUE(driver().paste(*screen->entry.textView, repeated("c", 30)));
    EXPECT_EQ(text(), repeated("b", 30) + repeated("c", 20));
    EXPECT_EQ(counter(), "50/50");
}

TEST_F(FankuiVcTest, EmptyTextIsRefusedWithAnAlertAndNothingSent)
{
    ASSERT_TRUE(driver().tap("提交"));
    driver().advance(1);
    EXPECT_TRUE(alertShows("提示", "请输入您要反馈的内容", {"确定"}));
    EXPECT_TRUE(sent(kFeedbackPath).empty());
}

// The text goes as typed (spaces too) under the collection list's path, the
// completion's toast shows and the centre gets its bars back.
TEST_F(FankuiVcTest, AcceptedFeedbackReturnsToTheCentre)
{
    reply(kFeedbackPath, R"({"retCode":1,"msg":"感谢您的反馈"})");
    ASSERT_TRUE(driver().type(*screen->entry.textView, "  好用 "));
    ASSERT_TRUE(driver().tap("提交"));
    driver().advance(1);

    ASSERT_EQ(sent(kFeedbackPath).size(), 1u);
    EXPECT_EQ(lastEntry(kFeedbackPath, "feedback"), "  好用 ");
    EXPECT_EQ(sent(kFeedbackPath).front().find("pageNo"), nullptr);
    EXPECT_EQ(completions, 1);
    EXPECT_NE(top(), screen.get());
    EXPECT_FALSE(navigationBarShows());
    EXPECT_TRUE(tabBarShows());
}

TEST_F(FankuiVcTest, RefusedFeedbackShowsTheServersMessageAndKeepsTheText)
{
    reply(kFeedbackPath, R"({"retCode":0,"msg":"请稍后再试"})");
    ASSERT_TRUE(driver().type(*screen->entry.textView, "建议"));
    ASSERT_TRUE(driver().tap("提交"));
    driver().advance(1);

    EXPECT_TRUE(alertShows("提示", "请稍后再试", {"确定"}));
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(top(), screen.get());
    EXPECT_EQ(text(), "建议");
}

// Feedback whose answer was lost may have been taken: the person is told the
// outcome is unknown, and the screen stays with the text, claiming nothing.
TEST_F(FankuiVcTest, FeedbackWhoseAnswerWasLostSaysItsOutcomeIsUnknown)
{
    loseReply(kFeedbackPath);
    ASSERT_TRUE(driver().type(*screen->entry.textView, "建议"));
    ASSERT_TRUE(driver().tap("提交"));
    driver().drain();
    EXPECT_TRUE(shows("网络异常，请稍后刷新查看结果"));
    EXPECT_TRUE(noAlert());
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(top(), screen.get());
    EXPECT_EQ(text(), "建议");
}

// A second tap while the first send is in flight sends nothing more.
TEST_F(FankuiVcTest, DoubleTapSendsOnce)
{
    holdReplies();
    reply(kFeedbackPath, R"({"retCode":1})");
    ASSERT_TRUE(driver().type(*screen->entry.textView, "建议"));
    ASSERT_TRUE(driver().tap("提交"));
    ASSERT_TRUE(driver().tap("提交"));
    EXPECT_EQ(sent(kFeedbackPath).size(), 1u);
    host.transport().releaseAllHeld();
    driver().advance(1);
    EXPECT_EQ(completions, 1);
}

TEST_F(FankuiVcTest, BackLeavesWithoutSending)
{
    ASSERT_TRUE(driver().type(*screen->entry.textView, "建议"));
    ASSERT_TRUE(driver().tapNamed("naviBack"));
    driver().advance(1);
    EXPECT_TRUE(sent(kFeedbackPath).empty());
    EXPECT_EQ(completions, 0);
    EXPECT_NE(top(), screen.get());
    EXPECT_TRUE(tabBarShows());
}
