#include <functional>
#include <string>
#include <gtest/gtest.h>

#include "ChatScreenTest.h"
#include "Host/EscapeKey.h"

// What was typed and not sent waits in the chat: every way of leaving keeps
// it (the back button, the desktop's Esc with a panel open, a swipe back),
// and the chat opened again shows it; a sent text leaves nothing behind.
TEST_F(ChatScreenTest, EveryWayOfLeavingKeepsTheDraft)
{
    struct Case {
        const char* name;
        std::function<void(ChatScreenTest&)> leave;
    };
    const Case cases[] = {
        {"the back button", [](ChatScreenTest& test) { ASSERT_TRUE(test.driver().tapNamed("naviBack")); }},
        {"Esc with the emotion panel open",
         [](ChatScreenTest& test) {
             ASSERT_TRUE(test.driver().tapNamed("faceButton"));
             test.driver().advance(0.5);
             ASSERT_TRUE(host::pressEscape(test.driver()));
             ASSERT_TRUE(host::pressEscape(test.driver()));
         }},
        {"Esc with the keyboard up",
         [](ChatScreenTest& test) {
             ASSERT_TRUE(host::pressEscape(test.driver()));
             ASSERT_TRUE(host::pressEscape(test.driver()));
         }},
        {"a swipe back", [](ChatScreenTest& test) { ASSERT_TRUE(test.driver().backSwipe()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openChat();
        const std::string draft = std::string("路演那天我想问😀") + c.name;
        ASSERT_TRUE(driver().type("inputTextView", draft));
        c.leave(*this);
        driver().advance(1);
        ASSERT_NE(navigation->topViewController(), chat.get());
        chat.reset();

        openChat();
        EXPECT_EQ(chat->inputBar().textView().text(), draft);
        ASSERT_TRUE(driver().pressReturn("inputTextView"));
        driver().drain();
        EXPECT_EQ(chat->inputBar().textView().text(), "") << "the draft was sent";
        ASSERT_TRUE(driver().tapNamed("naviBack"));
        driver().advance(1);
        openChat();
        EXPECT_EQ(chat->inputBar().textView().text(), "") << "a sent draft came back";
        ASSERT_TRUE(driver().tapNamed("naviBack"));
        driver().advance(1);
    }
}

// A draft belongs to its conversation and to the account that typed it.
TEST_F(ChatScreenTest, ADraftStaysWithItsConversationAndAccount)
{
    openChat();
    ASSERT_TRUE(driver().type("inputTextView", "给客服的话"));
    ASSERT_TRUE(driver().tapNamed("naviBack"));
    driver().advance(1);

    auto other = ChatViewController::create("hx2002", chat::ConversationType::Chat);
    ASSERT_TRUE(driver().push(other));
    driver().advance(1);
    EXPECT_EQ(other->inputBar().textView().text(), "");
    ASSERT_TRUE(driver().tapNamed("naviBack"));
    driver().advance(1);

    hub->addAccount("hx3003", "pw3003");
    chat::Client::shared().logout(false);
    ASSERT_TRUE(chat::Client::shared().login("hx3003", "pw3003").ok());
    openChat();
    EXPECT_EQ(chat->inputBar().textView().text(), "") << "another account's draft showed";
}
