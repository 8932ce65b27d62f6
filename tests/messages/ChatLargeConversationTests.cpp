#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "ChatScreenTest.h"
#include "Graphics/TextLayout.h"
#include "Messages/Kit/MessageLayout.h"
#include "Messages/Kit/MessageModel.h"
#include "UI/Label.h"
#include "messages/ScreenAccess.h"
#include "support/TextMessage.h"

// The chat with much in it: thousands of messages arriving while it shows,
// and a text of megabytes in its history.
namespace {

// The service chat, counting what its table asks: the heights of rows (by
// row) and the number of rows (once for each time the table is told of a change).
class CountingChat : public ChatViewController {
public:
    static std::shared_ptr<CountingChat> create()
    {
        return std::shared_ptr<CountingChat>(new CountingChat());
    }

    double heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override
    {
        ++heightsAsked[indexPath.row];
        return ChatViewController::heightForRowAtIndexPath(table, indexPath);
    }
    long numberOfRowsInSection(ui::TableView& table, long section) override
    {
        ++rowCountsAsked;
        return ChatViewController::numberOfRowsInSection(table, section);
    }

    std::map<long, int> heightsAsked;
    long rowCountsAsked = 0;
    long modelsMade = 0;

protected:
    std::shared_ptr<MessageModel> modelForMessage(chat::Message&& message) override
    {
        ++modelsMade;
        return ChatViewController::modelForMessage(std::move(message));
    }
    CountingChat() : ChatViewController(MessagesScreenTest::kService, chat::ConversationType::Chat) {}
};

class ChatLargeConversationTest : public ChatScreenTest {
public:
    CountingChat& openCountingChat()
    {
        signIn(user(1));
        storeServiceAccount();
        counting = CountingChat::create();
        show(counting);
        driver().advance(1);
        MessageScreenTestAccess::tableView(*counting).layoutIfNeeded();
        return *counting;
    }
    static chat::Message partnerMessage(long index)
    {
        return textMessage("delivered" + std::to_string(index), "第 " + std::to_string(index) + " 条", kService,
                           kAccount, 1797040800000 + index);
    }

    std::shared_ptr<CountingChat> counting;
};

} // namespace

// Each delivery appends its rows: the table asks for the new rows' heights,
// never again for those it has, and every row stays in the table in order.
TEST_F(ChatLargeConversationTest, ADeliveryAppendsItsRowsAndNoEarlierRowIsMeasuredAgain)
{
    CountingChat& screen = openCountingChat();
    for (int index = 0; index < 30; ++index) {
        const std::map<long, int> before = screen.heightsAsked;
        partnerSays("第 " + std::to_string(index) + " 条");
        for (const auto& [row, asked] : before)
            ASSERT_EQ(screen.heightsAsked[row], asked) << "row " << row << " was measured again at delivery " << index;
    }
    EXPECT_EQ(MessageScreenTestAccess::tableView(screen).numberOfRowsInSection(0), static_cast<long>(screen.dataArray.size()));
    EXPECT_EQ(screen.messsagesSource.size(), 30u);
    EXPECT_EQ(screen.dataArray.back().model->message.body.text, "第 29 条");
}

// Ten thousand deliveries handed to the screen in one turn of the main loop
// (as the client hands over what its queue stored meanwhile) are shown by
// one update of the table, which ends at the newest.
TEST_F(ChatLargeConversationTest, TenThousandDeliveriesInOneTurnMakeOneUpdate)
{
    CountingChat& screen = openCountingChat();
    const long countsBefore = screen.rowCountsAsked;
    for (long index = 0; index < 10000; ++index)
        screen.messagesDidReceive(std::make_shared<const std::vector<chat::Message>>(1, partnerMessage(index)));
    driver().drain();

    EXPECT_EQ(screen.rowCountsAsked - countsBefore, 1) << "the table was told of the rows more than once";
    ASSERT_EQ(screen.messsagesSource.size(), 10000u);
    EXPECT_EQ(MessageScreenTestAccess::tableView(screen).numberOfRowsInSection(0), static_cast<long>(screen.dataArray.size()));
    EXPECT_EQ(screen.dataArray.back().model->message.messageId, "delivered9999");
    const ui::IndexPath last = ui::IndexPath::forRow(static_cast<long>(screen.dataArray.size()) - 1, 0);
    MessageScreenTestAccess::tableView(screen).layoutIfNeeded();
    EXPECT_NE(MessageScreenTestAccess::tableView(screen).cellForRowAtIndexPath(last), nullptr) << "the newest message is not in view";
    EXPECT_LT(screen.heightsAsked.size(), 200u) << "rows out of view were measured";
}

// A delivery of thousands into the open chat is held as handed over (no
// message copied) and makes models only for the rows the table measured; a
// row scrolled into view later gets its model then.
TEST_F(ChatLargeConversationTest, ADeliveryMakesModelsOnlyForTheRowsMeasured)
{
    CountingChat& screen = openCountingChat();
    const size_t rowsBefore = screen.dataArray.size();
    const long modelsBefore = screen.modelsMade;
    std::vector<chat::Message> messages;
    for (long index = 0; index < 2000; ++index)
        messages.push_back(partnerMessage(index));
    const auto delivery = std::make_shared<const std::vector<chat::Message>>(std::move(messages));
    screen.messagesDidReceive(delivery);
    driver().drain();
    MessageScreenTestAccess::tableView(screen).layoutIfNeeded();

    ASSERT_EQ(screen.messsagesSource.size(), 2000u);
    EXPECT_EQ(screen.messsagesSource.front().get(), &delivery->front()) << "the screen copied the delivery";
    long modelled = 0;
    long measuredMessages = 0;
    for (size_t row = rowsBefore; row < screen.dataArray.size(); ++row) {
        const MessageRow& held = screen.dataArray[row];
        modelled += held.model ? 1 : 0;
        measuredMessages += !held.isTime() && screen.heightsAsked.count(static_cast<long>(row)) ? 1 : 0;
    }
    EXPECT_EQ(screen.modelsMade - modelsBefore, modelled);
    EXPECT_EQ(modelled, measuredMessages) << "a row has a model it was not measured for, or the reverse";
    EXPECT_LT(modelled, 100) << "rows out of view got models";
    ASSERT_TRUE(screen.dataArray.back().model);
    EXPECT_EQ(screen.dataArray.back().model->message.messageId, "delivered1999");

    const auto middle = static_cast<size_t>(std::find_if(screen.dataArray.begin(), screen.dataArray.end(),
                                                         [](const MessageRow& row) {
                                                             return row.message &&
                                                                    row.message->messageId == "delivered1000";
                                                         }) - screen.dataArray.begin());
    ASSERT_LT(middle, screen.dataArray.size());
    ASSERT_FALSE(screen.dataArray[middle].model);
    MessageScreenTestAccess::tableView(screen).scrollToRowAtIndexPath(ui::IndexPath::forRow(static_cast<long>(middle), 0),
                                              ui::TableViewScrollPosition::Middle, false);
    MessageScreenTestAccess::tableView(screen).layoutIfNeeded();
    ASSERT_TRUE(screen.dataArray[middle].model) << "the row scrolled into view has no model";
    EXPECT_EQ(screen.dataArray[middle].model->message.body.text, "第 1000 条");
}

// A row's layout is made once for a width and kept with its model.
TEST(MessageLayoutCache, AMessageIsMeasuredOnceForAWidth)
{
    chat::Message message;
    message.body = chat::MessageBody::makeText("路演日定在下周六上午九点，请准时参加");
    MessageModel model(message);
    const uint64_t before = gfx::TextLayout::madeCount();
    const double height = MessageLayout::cached(model, 375).height;
    EXPECT_EQ(MessageLayout::cached(model, 375).height, height);
    EXPECT_EQ(MessageLayout::cached(model, 375).height, height);
    EXPECT_EQ(gfx::TextLayout::madeCount() - before, 1u);
    MessageLayout::cached(model, 320);
    EXPECT_EQ(gfx::TextLayout::madeCount() - before, 2u) << "another width is measured anew";
}

// A conversation whose newest message is a text of ten megabytes opens with
// its bubble showing the text's beginning, no more of it than a label lays
// out, while the message keeps the whole text (for copying).
TEST_F(ChatLargeConversationTest, ATenMegabyteTextOpensWithItsBubbleShowingItsBeginning)
{
    std::string text = "开头[):]";
    while (text.size() < (10u << 20))
        text += "投资人认证后可以查看全部项目的详细资料";
    partnerSays("您好");
    partnerSays(text);
    openChat();
    driver().drain();

    ASSERT_EQ(chat->messsagesSource.size(), 2u);
    const MessageModel& newest = *chat->dataArray.back().model;
    EXPECT_EQ(newest.message.body.text.size(), text.size());
    MessageCell* bubble = cellOfRow(static_cast<long>(chat->dataArray.size()) - 1);
    ASSERT_NE(bubble, nullptr) << "the newest message is not in view";
    // A label keeps of a text what a layout reads of it (ui::Label::text).
    const std::string converted = convertToSystemEmoticons(text);
    const ui::View* label = driver().viewWithText(std::string(gfx::TextLayout::keptPart(converted)));
    ASSERT_NE(label, nullptr) << "the bubble does not show the text";
    const std::string shown = host::Driver::text(*label);
    EXPECT_EQ(shown.substr(0, std::string("开头😊").size()), "开头😊");
    EXPECT_LE(fnd::utf16Length(shown), 4 * static_cast<long>(gfx::TextLayout::kMaxLaidOutCharacters));
}
