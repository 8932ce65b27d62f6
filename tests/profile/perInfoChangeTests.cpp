/*
 * Drives the perInfoChange editor both on its own and as opened from perseonInformationVc. The
 * tests cover how its text and its 50-unit counter start, how confirming hands the text back, and
 * how an overlong stored value is cut at the first edit.
 */
#include <memory>
#include <optional>
#include <string>
#include <gtest/gtest.h>

#include "Core/JYZTextView.h"
#include "Core/ZVUser.h"
#include "Core/personLog.h"
#include "Profile/perInfoChange.h"
#include "Profile/perseonInformationVc.h"
#include "UI/Label.h"
#include "UI/NavigationController.h"
#include "profile/ProfileTest.h"
#include "support/RepeatedText.h"

namespace {

class PerInfoChangeTest : public ProfileTest {
public:
    // Each call builds and pushes a fresh editor, so one test may open it twice; its block records
    // the confirmed text in returned.
    void openIntroduction(const std::string& usrinfo)
    {
        editor = perInfoChange::create();
        editor->setUsrinfo(usrinfo);
        editor->setBlock([this](const std::string& text) { returned = text; });
        pushOverCentre(editor);
        // Personal information, which pushes the editor, shows the bar.
        navigation().setNavigationBarHidden(false, false);
    }
    std::string counter() { return editor->entry.numLabel->text(); }
    JYZTextView& text() { return *editor->entry.textView; }

    std::shared_ptr<perInfoChange> editor;
    // Stays nullopt until the editor's block runs, so a refused confirm is told apart from a
    // confirmed empty text.
    std::optional<std::string> returned;
};

} // namespace

TEST_F(PerInfoChangeTest, IntroductionStartsFromTheRowOrItsPlaceholder)
{
    // A usrinfo equal to the placeholder opens as an empty field showing that placeholder with
    // 0/50; any other usrinfo becomes the text, so six characters give 6/50.
    openIntroduction("说点什么吧");
    EXPECT_EQ(editor->title(), "个人简介");
    EXPECT_EQ(text().text(), "");
    EXPECT_EQ(text().placeholder(), "说点什么吧");
    EXPECT_EQ(counter(), "0/50");

    openIntroduction("关注早期项目");
    EXPECT_EQ(text().text(), "关注早期项目");
    EXPECT_EQ(counter(), "6/50");
}

TEST_F(PerInfoChangeTest, ConfirmHandsTheTextBackAndEmptyTextIsRefused)
{
    openIntroduction("说点什么吧");
    ASSERT_TRUE(driver().tap("确认"));
    EXPECT_TRUE(shows("请输入个人简介内容"));
    EXPECT_FALSE(returned);
    EXPECT_EQ(top(), editor.get());

    ASSERT_TRUE(driver().type(text(), "新的简介"));
    ASSERT_TRUE(driver().tap("确认"));
    driver().advance(1);
    EXPECT_EQ(returned, "新的简介");
    EXPECT_NE(top(), editor.get());
}

// Opened from personal information: an investor without an organization gets
// the organization editor (not an editor of neither kind), and it starts from
// the stored organization even after an unsaved edit.
TEST_F(PerInfoChangeTest, OrganizationEditorOpensEvenWithoutAStoredOrganization)
{
    personLog investor = user(1);
    investor.organization = "";
    signIn(investor);
    auto information = perseonInformationVc::create();
    pushOverCentre(information);
    ASSERT_TRUE(driver().tap("机构"));
    driver().advance(1);
    auto* opened = dynamic_cast<perInfoChange*>(top());
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->title(), "机构");
    EXPECT_EQ(opened->entry.numLabel->text(), "0/50");
    ASSERT_TRUE(driver().type(*opened->entry.textView, "新机构"));
    ASSERT_TRUE(driver().tap("确认"));
    driver().advance(1);
    EXPECT_TRUE(shows("新机构"));

    // The typed 新机构 showed on the row but was not stored, so the reopened editor starts from the
    // stored empty organization.
    ASSERT_TRUE(driver().tap("机构"));
    driver().advance(1);
    opened = dynamic_cast<perInfoChange*>(top());
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->entry.textView->text(), "");
}

// A stored organization over the limit shows its full length until the first change cuts it.
TEST_F(PerInfoChangeTest, OverlongStoredOrganizationCountsInFullUntilChanged)
{
    editor = perInfoChange::create();
    editor->setOrigation(repeated("机", 60));
    pushOverCentre(editor);
    EXPECT_EQ(counter(), "60/50");
    ASSERT_TRUE(driver().deleteBackward(text()));
    EXPECT_EQ(text().text(), repeated("机", 50));
    // After one backward delete the text is cut to 50 units, and the counter then reads 50 without
    // the /50 suffix.
    EXPECT_EQ(counter(), "50");
}
