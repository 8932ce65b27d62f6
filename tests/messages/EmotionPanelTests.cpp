#include <gtest/gtest.h>

#include "ChatScreenTest.h"
#include "UI/Button.h"
#include "support/ColourContrast.h"
#include "support/ViewQueries.h"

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
