#include <map>
#include <string>
#include <vector>
#include <gtest/gtest.h>

#include "Chat/Client.h"
#include "ChatScreenTest.h"
#include "Messages/Kit/MessageModel.h"
#include "UI/Button.h"
#include "support/ChatResultCode.h"
#include "support/FullDisk.h"
#include "support/ViewQueries.h"

// The chat when the messaging client cannot keep or send what the person
// types: the service's answer shows although the store cannot write (and
// again when the chat is opened anew), messages typed while the log-in is
// tried again show their resend mark until they go by themselves, and a tap
// on a mark the client can do nothing with leaves the mark.
namespace {

class ChatUnsentMessagesTest : public ChatScreenTest {
protected:
    // The texts of the message rows, top to bottom, and which of their cells
    // on screen show the resend mark.
    struct Shown {
        std::vector<std::string> texts;
        std::vector<bool> marked;
    };
    Shown shown()
    {
        ui::TableView& table = MessageScreenTestAccess::tableView(*chat);
        table.layoutIfNeeded();
        std::map<std::string, bool> marks;
        for (ui::TableViewCell* visible : table.visibleCells()) {
            auto* cell = dynamic_cast<MessageCell*>(visible);
            if (!cell || !cell->model())
                continue;
            bool marked = false;
            for (ui::Button* button : buttonsIn(*cell))
                marked = marked || (button->name() == "resend" && !button->isHidden());
            marks[cell->model()->message.messageId] = marked;
        }
        Shown result;
        for (const MessageRow& row : chat->dataArray) {
            if (row.isTime())
                continue;
            result.texts.push_back(row.message->body.text);
            auto mark = marks.find(row.message->messageId);
            EXPECT_NE(mark, marks.end()) << row.message->body.text << " is not on screen";
            result.marked.push_back(mark != marks.end() && mark->second);
        }
        return result;
    }
    // Back to the opener, and the chat opened again from it.
    void openAgain()
    {
        navigation->pop(false);
        driver().advance(1);
        ASSERT_TRUE(openServiceChat(*opener, false, true));
        driver().advance(1);
        chat = std::dynamic_pointer_cast<ChatViewController>(navigation->topViewController()->shared_from_this());
        ASSERT_TRUE(chat);
    }
};

} // namespace

TEST_F(ChatUnsentMessagesTest, TheServicesAnswerShowsWhileTheStoreCannotWriteAndWhenTheChatIsOpenedAgain)
{
    openChat();
    {
        FullDisk full;
        sendText("问题");
        // Stamped in the same millisecond as the question, as the service answers.
        hub->setNow(chat::Client::shared().loadMessages(kService, "", 1).at(0).timestamp);
        partnerSays("答案");
        EXPECT_EQ(shown().texts, (std::vector<std::string>{"问题", "答案"}));
        EXPECT_EQ(shown().marked, (std::vector<bool>{false, false})) << "the question was delivered";
        openAgain();
        EXPECT_EQ(shown().texts, (std::vector<std::string>{"问题", "答案"}));
        driver().advance(30);
    }
    driver().advance(10);
    openAgain();
    EXPECT_EQ(shown().texts, (std::vector<std::string>{"问题", "答案"}));
    EXPECT_EQ(chat::Client::shared().loadMessages(kService, "", 10).size(), 2u);
}

// The log-in at sign-in was not answered: the texts show their mark, then
// go once the log-in the client tries again two seconds later works.
TEST_F(ChatUnsentMessagesTest, TextsTypedWhileTheLogInIsTriedAgainShowTheirMarkThenGo)
{
    chat::Client& client = chat::Client::shared();
    client.logout(false);
    hub->failLogIns(1);
    EXPECT_EQ(codeOf(client.login(kAccount, "pw1001")), chat::Error::Code::BadReply);
    openChat();
    sendText("一");
    sendText("二");
    EXPECT_EQ(shown().marked, (std::vector<bool>{true, true}));
    EXPECT_TRUE(textsToService().empty());

    driver().advance(2.5);
    EXPECT_EQ(shown().marked, (std::vector<bool>{false, false}));
    EXPECT_EQ(textsToService(), (std::vector<std::string>{"一", "二"}));
}

// A failed text whose client signed out meanwhile: the tap resends nothing
// and the mark stays, instead of a spinner that never ends.
TEST_F(ChatUnsentMessagesTest, ATapOnAMarkTheClientCannotResendKeepsTheMark)
{
    openChat();
    hub->setReachable(false);
    sendText("发不出去");
    ASSERT_EQ(shown().marked, std::vector<bool>{true});
    chat::Client::shared().logout(false);

    for (ui::Button* button : buttonsIn(MessageScreenTestAccess::tableView(*chat)))
        if (button->name() == "resend" && !button->isHidden()) {
            ASSERT_TRUE(driver().tap(*button));
        }
    driver().drain();
    EXPECT_EQ(shown().marked, std::vector<bool>{true});
    EXPECT_EQ(chat->dataArray[1].model->message.status, chat::MessageStatus::Failed);
}
