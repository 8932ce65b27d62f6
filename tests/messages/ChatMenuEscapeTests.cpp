#include <gtest/gtest.h>

#include "ChatScreenTest.h"
#include "Host/EscapeKey.h"

// The desktop's Esc on the bubble menu hides the menu as a touch beside it
// does, choosing nothing: the chat and its messages stay. The next Esc puts
// away the keyboard the sending left up, and the one after leaves the chat.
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
    EXPECT_EQ(navigation->topViewController(), chat.get());
    EXPECT_FALSE(chat->inputBar().textView().isFirstResponder());
    EXPECT_TRUE(host::pressEscape(driver()));
    driver().advance(1);
    EXPECT_NE(navigation->topViewController(), chat.get());
}

// With the keyboard up or a panel open under the input bar, Esc puts it
// away first and the chat stays, the typed text with it; only the next Esc
// leaves the chat.
TEST_F(ChatScreenTest, EscapeClosesTheKeyboardOrAPanelBeforeLeaving)
{
    struct Case {
        const char* name;
        const char* opener; // the key that opens what lies under the bar, or none for the keyboard
    };
    const Case cases[] = {{"the keyboard", nullptr}, {"the emotion panel", "faceButton"}, {"the extras panel", "moreButton"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openChat();
        // The last case's words wait in the chat (ChatDraftTests): typed over here.
        chat->inputBar().textView().setText("");
        ASSERT_TRUE(driver().type("inputTextView", "还没发出的话"));
        if (c.opener) {
            ASSERT_TRUE(driver().tapNamed(c.opener));
            driver().advance(0.5);
        }
        const double barUp = chat->inputBar().totalHeight();
        ASSERT_GT(barUp, ChatInputBar::kBarHeight) << "nothing shows under the bar";

        const host::Outcome escaped = host::pressEscape(driver());
        driver().advance(1);
        EXPECT_TRUE(escaped) << escaped.message();
        EXPECT_EQ(navigation->topViewController(), chat.get());
        EXPECT_EQ(chat->inputBar().totalHeight(), ChatInputBar::kBarHeight);
        EXPECT_FALSE(chat->inputBar().textView().isFirstResponder());
        EXPECT_EQ(chat->inputBar().textView().text(), "还没发出的话");

        EXPECT_TRUE(host::pressEscape(driver()));
        driver().advance(1);
        EXPECT_NE(navigation->topViewController(), chat.get());
    }
}
