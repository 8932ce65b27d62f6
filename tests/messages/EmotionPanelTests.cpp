#include <gtest/gtest.h>

#include "ChatScreenTest.h"
#include "UI/Button.h"
#include "support/ColourContrast.h"
#include "support/ViewQueries.h"
#include "messages/ScreenAccess.h"

// The plain emoji are not drawn in the buttons' white on the light panel,
// which would leave them unreadable wherever the emoji font draws outlines.
TEST_F(ChatScreenTest, PlainEmojiReadOnThePanelAndGoIntoTheText)
{
    openChat();
    ASSERT_TRUE(driver().tapNamed("faceButton"));
    driver().advance(0.5);
    ui::View* pages = driver().viewNamed("emotionPages");
    ASSERT_NE(pages, nullptr);
    const gfx::Color panel = pages->superview()->backgroundColor();

    std::vector<ui::Button*> emoji;
    for (ui::Button* button : buttonsIn(*pages))
        if (!button->currentTitle().empty() && button->name() == button->currentTitle() && driver().isVisible(*button))
            emoji.push_back(button);
    ASSERT_EQ(emoji.size(), 20u) << "three rows of seven less the delete key";
    for (ui::Button* button : emoji) {
        SCOPED_TRACE(button->currentTitle());
        std::optional<gfx::Color> glyph = host::Driver::textColor(*button);
        ASSERT_TRUE(glyph.has_value());
        EXPECT_GE(contrastRatio(*glyph, panel), 4.5);
    }

    ASSERT_TRUE(driver().tap(*emoji[2]));
    EXPECT_EQ(chat->inputBar().textView().text(), emoji[2]->currentTitle());
}

// Opening the chat makes no emoji panel, whose emoji cost every opening
// their layout though few show it; the emotion key makes it and shows it
// under the bar with the messages above it, and keeps it (and the set chosen
// on it) when the keyboard takes its place for a while.
TEST_F(ChatScreenTest, EmojiPanelIsMadeWhenTheEmotionKeyFirstAsksForIt)
{
    openChat();
    EXPECT_EQ(driver().viewNamed("emotionPages"), nullptr);

    ASSERT_TRUE(driver().tapNamed("faceButton"));
    driver().advance(0.5);
    ui::View* pages = driver().viewNamed("emotionPages");
    ASSERT_NE(pages, nullptr);
    EXPECT_TRUE(driver().isVisible(*pages));
    const gfx::Rect panel = host::Driver::frameInWindow(*pages->superview());
    EXPECT_DOUBLE_EQ(panel.maxY(), driver().window()->bounds().maxY());
    EXPECT_DOUBLE_EQ(host::Driver::frameInWindow(MessageScreenTestAccess::tableView(*chat)).maxY(),
                     host::Driver::frameInWindow(chat->inputBar()).minY());
    EXPECT_DOUBLE_EQ(host::Driver::frameInWindow(chat->inputBar()).minY() + ChatInputBar::kBarHeight, panel.minY());

    ASSERT_TRUE(driver().tapNamed("emotionSet1"));
    ASSERT_TRUE(driver().tapNamed("faceButton"));
    driver().advance(0.5);
    EXPECT_FALSE(driver().isVisible(*pages));
    ASSERT_TRUE(driver().tapNamed("faceButton"));
    driver().advance(0.5);
    EXPECT_EQ(driver().viewNamed("emotionPages"), pages) << "the same panel again";
    EXPECT_TRUE(driver().isVisible(*pages));
    ui::View* bigEmoticon = driver().viewNamed("[示例1]");
    ASSERT_NE(bigEmoticon, nullptr);
    EXPECT_TRUE(driver().isVisible(*bigEmoticon)) << "still on the big emoticons";
}
