#include <gtest/gtest.h>

#include "ChatScreenTest.h"
#include "Host/EscapeKey.h"

// The desktop's Esc on the bubble menu hides the menu as a touch beside it
// does, choosing nothing: the chat and its messages stay. The next Esc
// leaves the chat.
TEST_F(ChatScreenTest, EscapeHidesTheBubbleMenuAndKeepsTheChat)
{
    openChat();
    sendText("留着");
    ASSERT_NE(cellOfRow(1), nullptr);
    longPress(cellOfRow(1)->bubbleView());
    ASSERT_EQ(menuTitles(), (std::vector<std::string>{"复制", "删除", "转发"}));

    const host::Outcome escaped = host::pressEscape(driver());
    driver().advance(1);
    EXPECT_TRUE(escaped) << escaped.message();
    EXPECT_FALSE(ui::MenuController::shared().isMenuVisible());
    EXPECT_EQ(driver().viewWithText("删除"), nullptr);
    EXPECT_EQ(navigation->topViewController(), chat.get());
    EXPECT_EQ(rowKinds(), (std::vector<bool>{true, false}));

    EXPECT_TRUE(host::pressEscape(driver()));
    driver().advance(1);
    EXPECT_NE(navigation->topViewController(), chat.get());
}
