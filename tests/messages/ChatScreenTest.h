#pragma once
#include <memory>
#include <string>
#include <vector>
#include "Messages/ChatViewController.h"
#include "Messages/Kit/MessageCell.h"
#include "Messages/openServiceChat.h"
#include "MessagesScreenTest.h"
#include "messages/ScreenAccess.h"
#include "UI/MenuController.h"
#include "UI/NavigationController.h"

// Tests of the customer-service chat: the chat opened from a plain screen,
// as the meetings tab opens it, and short ways to read and drive it.
class ChatScreenTest : public MessagesScreenTest {
public:
    // The service chat opened from a plain screen, as the meetings tab opens it.
    ChatViewController& openChat(const personLog& who = user(1))
    {
        signIn(who);
        storeServiceAccount();
        opener = ui::ViewController::create();
        navigation = &show(opener);
        EXPECT_TRUE(openServiceChat(*opener, false, true));
        driver().advance(1);
        chat = std::dynamic_pointer_cast<ChatViewController>(navigation->topViewController()->shared_from_this());
        return *chat;
    }
    MessageCell* cellOfRow(long row)
    {
        MessageScreenTestAccess::tableView(*chat).layoutIfNeeded();
        return dynamic_cast<MessageCell*>(MessageScreenTestAccess::tableView(*chat).cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0)));
    }
    // Whether each row is a time row, top to bottom.
    std::vector<bool> rowKinds() const
    {
        std::vector<bool> kinds;
        for (const MessageRow& row : chat->dataArray)
            kinds.push_back(row.isTime());
        return kinds;
    }
    std::vector<std::string> menuTitles() const
    {
        std::vector<std::string> titles;
        if (ui::MenuController::shared().isMenuVisible())
            for (const ui::MenuItem& item : ui::MenuController::shared().menuItems())
                titles.push_back(item.title);
        return titles;
    }
    void sendText(const std::string& text)
    {
        ASSERT_TRUE(driver().type("inputTextView", text));
        ASSERT_TRUE(driver().pressReturn("inputTextView"));
        driver().drain();
    }

    std::shared_ptr<ui::ViewController> opener;
    ui::NavigationController* navigation = nullptr;
    std::shared_ptr<ChatViewController> chat;
};
