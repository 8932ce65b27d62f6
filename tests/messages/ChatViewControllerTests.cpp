/*
 * Tests the service chat screen through the ChatScreenTest fixture. They cover how sent and
 * received messages fill dataArray with time rows and message models, the long-press menu and its
 * actions, clearing, leaving, the call items, big emoticons, redrawing and drags. Each test opens
 * the chat with openChat and drives it with sendText, partnerSays or the driver's taps. It then
 * reads dataArray, the table's cells, the client's store or the unread count. rowKinds gives true
 * for a time row, so {true, false, false} means one time row followed by two messages. The last
 * test works on MessageLayout alone, without a screen.
 */
#include <gtest/gtest.h>

#include "Chat/Client.h"
#include "ChatScreenTest.h"
#include "Foundation/NotificationCenter.h"
#include "Graphics/Image.h"
#include "Foundation/Value.h"
#include "Graphics/TextLayout.h"
#include "Messages/Kit/Emotion.h"
#include "Messages/Kit/MessageLayout.h"
#include "Messages/Kit/MessageModel.h"
#include "Services/Analytics.h"
#include "UI/ImageView.h"
#include "UI/Pasteboard.h"
#include "UI/Window.h"
#include "support/FingerDrag.h"
#include "support/IncrementalFrames.h"
#include "messages/ScreenAccess.h"

TEST_F(ChatScreenTest, SentTextAndThePartnersReplyShowWithTheirNamesAndPictures)
{
    personLog me = user(1);
    me.tinyHeadPortrait = "http://127.0.0.1:9/me.png";
    openChat(me);
    sendText("你好");
    partnerSays("您好，有什么可以帮您？");

    // The first message gets a time row, and the reply, well within sixty seconds, does not.
    ASSERT_EQ(rowKinds(), (std::vector<bool>{true, false, false}));
    // Row 1 is the user's own text. Its nickname comes from user(1), and its avatar URL from the
    // tinyHeadPortrait set above.
    const MessageModel& mine = *chat->dataArray[1].model;
    EXPECT_TRUE(mine.isSender);
    EXPECT_EQ(mine.nickname, "李投资");
    EXPECT_EQ(mine.avatarURL, "http://127.0.0.1:9/me.png");
    const MessageModel& service = *chat->dataArray[2].model;
    EXPECT_EQ(service.nickname, "岚鲸小秘书");
    EXPECT_EQ(service.avatarURL, kServiceAvatar);
    // A picture from the service that fails to load falls back to this named image.
    EXPECT_EQ(service.failImageName, "imageDownloadFail");
    EXPECT_NE(driver().viewWithText("您好，有什么可以帮您？"), nullptr);
    EXPECT_EQ(textsToService(), std::vector<std::string>{"你好"});
    // While the chat is on screen it marks incoming messages read, so the total unread count stays
    // zero.
    EXPECT_EQ(chat::Client::shared().totalUnreadCount(), 0) << "read as they arrive while the chat shows";
}

TEST_F(ChatScreenTest, OwnMessagesWithoutAHeadPortraitShowTheTeamPicture)
{
    openChat(user(1));
    sendText("x");
    // With no tinyHeadPortrait, the model's avatarImage is the named team image rather than a URL.
    EXPECT_EQ(chat->dataArray[1].model->avatarImage, gfx::imageNamed("团队头像"));
}

TEST_F(ChatScreenTest, TimeRowOnlyBeforeAMessageMoreThanSixtySecondsAfterTheLastShown)
{
    openChat();
    sendText("一");
    driver().advance(30);
    sendText("二");
    driver().advance(61);
    sendText("三");
    // Traced: the first message at 0 s gets a time row, the second at 30 s does not, and the
    // third, 61 s after the second, gets one. That gives time, message, message, time, message.
    EXPECT_EQ(rowKinds(), (std::vector<bool>{true, false, false, true, false}));
}

TEST_F(ChatScreenTest, LongPressMenuOffersItemsByBodyKindAndNothingOnATimeRow)
{
    openChat();
    sendText("文字");
    // A type 2 body with url and size is the image case below, and the type 5 body with a duration
    // is the voice case.
    hub->sendAs(kService, kAccount, {{"type", 2}, {"url", "http://127.0.0.1:9/p.jpg"}, {"width", 40}, {"height", 40}});
    hub->sendAs(kService, kAccount, {{"type", 5}, {"url", "http://127.0.0.1:9/a.amr"}, {"duration", 3}});
    driver().drain();
    ASSERT_EQ(rowKinds(), (std::vector<bool>{true, false, false, false}));

    struct Case { const char* name; long row; std::vector<std::string> items; };
    const Case cases[] = {
        {"time row", 0, {}},
        {"text", 1, {"复制", "删除", "转发"}},
        {"image", 2, {"删除", "转发"}},
        {"voice", 3, {"删除"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::TableViewCell* cell = MessageScreenTestAccess::tableView(*chat).cellForRowAtIndexPath(ui::IndexPath::forRow(c.row, 0));
        ASSERT_NE(cell, nullptr);
        auto* messageCell = dynamic_cast<MessageCell*>(cell);
        // A time row has no MessageCell, so the press goes on the cell itself and must bring up no
        // menu.
        longPress(messageCell ? messageCell->bubbleView() : *cell);
        EXPECT_EQ(menuTitles(), c.items);
        // The menu is put away after each case, so menuTitles never reports the previous case's
        // items.
        ui::MenuController::shared().setMenuVisible(false, false);
    }
}

TEST_F(ChatScreenTest, CopyPutsTheTextOnThePasteboardAlsoForTheFirstRow)
{
    openChat();
    sendText("第一条");
    // A list that starts with a message (its time row deleted earlier).
    chat->dataArray.erase(chat->dataArray.begin());
    // The input is ended, and the table is reloaded, laid out and scrolled to the top, so that row
    // 0 has a cell on screen.
    chat->inputBar().endInput();
    MessageScreenTestAccess::tableView(*chat).reloadData();
    MessageScreenTestAccess::tableView(*chat).layoutIfNeeded();
    MessageScreenTestAccess::tableView(*chat).setContentOffset({0, 0});
    driver().drain();
    ASSERT_NE(cellOfRow(0), nullptr);
    longPress(cellOfRow(0)->bubbleView());
    ASSERT_TRUE(driver().tap("复制"));
    EXPECT_EQ(ui::Pasteboard::general().string(), "第一条");
    // After the copy, the chat no longer remembers which row the menu was for.
    EXPECT_FALSE(chat->menuIndexPath.has_value());
}

TEST_F(ChatScreenTest, DeleteTakesTheTimeRowAboveOnlyWhenNoMessageFollows)
{
    openChat();
    sendText("一");
    sendText("二");
    ASSERT_EQ(rowKinds(), (std::vector<bool>{true, false, false}));

    ASSERT_NE(cellOfRow(1), nullptr);
    longPress(cellOfRow(1)->bubbleView());
    ASSERT_TRUE(driver().tap("删除"));
    // The second message still follows the time row, so only the deleted message's row goes.
    EXPECT_EQ(rowKinds(), (std::vector<bool>{true, false})) << "a message follows: the time row stays";
    EXPECT_EQ(chat->dataArray[1].model->message.body.text, "二");

    ASSERT_NE(cellOfRow(1), nullptr);
    longPress(cellOfRow(1)->bubbleView());
    ASSERT_TRUE(driver().tap("删除"));
    EXPECT_TRUE(chat->dataArray.empty()) << "the last message takes its time row along";
    // With no rows left, messageTimeIntervalTag returns to -1, which makes the next message start
    // with a time row again, as the last check shows.
    EXPECT_EQ(chat->messageTimeIntervalTag, -1);
    // Deleting from the screen also deletes from the client's store.
    EXPECT_TRUE(chat::Client::shared().loadMessages(kService, "", 10).empty());

    sendText("三");
    EXPECT_EQ(rowKinds(), (std::vector<bool>{true, false})) << "the next message gets a time row";
}

TEST_F(ChatScreenTest, BigEmoticonIsSentWithItsIdAndShownFromTheScreensOwnTable)
{
    openChat();
    // Opens the face panel, picks the first emoticon set and taps one emoticon by its name.
    ASSERT_TRUE(driver().tapNamed("faceButton"));
    ASSERT_TRUE(driver().tapNamed("emotionSet1"));
    ASSERT_TRUE(driver().tapNamed("[示例3]"));
    driver().drain();
    ASSERT_EQ(hub->messagesTo(kService).size(), 1u);
    const fnd::Value sent = hub->messagesTo(kService)[0];
    EXPECT_EQ(fnd::displayText(fnd::at(sent, "body", "text")), "[示例3]");
    // The emoticon's id and the big-emoticon flag travel in the message's ext, and its code is the
    // body text.
    EXPECT_EQ(fnd::displayText(fnd::at(sent, "ext", "emoticonId")), "lj1003");
    EXPECT_EQ(fnd::at(sent, "ext", "isBigEmoticon"), true);

    // The isBigEmoticon flag is sent as 1 here and as true below, and the screen accepts both
    // forms.
    hub->sendAs(kService, kAccount, {{"type", 1}, {"text", "[示例5]"}}, {{"emoticonId", "lj1005"}, {"isBigEmoticon", 1}});
    // An id the screen does not know names no picture, whatever it says.
    hub->sendAs(kService, kAccount, {{"type", 1}, {"text", "[陌生]"}},
                {{"emoticonId", "../../etc/passwd"}, {"isBigEmoticon", true}});
    driver().drain();
    // Four rows: the time row, the emoticon sent above and the two received ones.
    ASSERT_EQ(chat->dataArray.size(), 4u);
    ASSERT_TRUE(chat->dataArray[2].model->bigEmotion.has_value());
    // A known id is looked up in the screen's own table to find the picture's name.
    EXPECT_EQ(chat->dataArray[2].model->bigEmotion->original, "icon_013");
    ASSERT_TRUE(chat->dataArray[3].model->bigEmotion.has_value());
    // An unknown id still gives a bigEmotion, but with an empty picture name, so the text is shown
    // instead.
    EXPECT_EQ(chat->dataArray[3].model->bigEmotion->original, "");
    EXPECT_NE(driver().viewWithText("[陌生]"), nullptr) << "shown as its text";
}

TEST_F(ChatScreenTest, ClearingAsksAlsoWhenEmptyAndEmptiesTheConversation)
{
    // Runs once on an empty chat and once with a message, reopening the chat each time, because
    // the confirmation must appear in both cases.
    for (bool withMessages : {false, true}) {
        SCOPED_TRACE(withMessages ? "with messages" : "empty");
        openChat();
        if (withMessages)
            sendText("要清空的");
        ASSERT_TRUE(driver().tapNamed("deleteAllMessages"));
        // Gives the alert time to appear before it is checked.
        driver().advance(0.5);
        EXPECT_TRUE(alertShows("提示", "是否清空所有聊天记录", {"取消", "确定"}));
        ASSERT_TRUE(pressAlert("确定"));
        EXPECT_TRUE(chat->dataArray.empty());
        // The table, and not only dataArray, must report no rows.
        EXPECT_EQ(MessageScreenTestAccess::tableView(*chat).numberOfRowsInSection(0), 0);
        EXPECT_TRUE(chat::Client::shared().loadMessages(kService, "", 10).empty());
        EXPECT_EQ(chat->messageTimeIntervalTag, -1);
    }
}

TEST_F(ChatScreenTest, BackKeepsTheEmptyConversationAndAppearanceIsCounted)
{
    // Analytics is started before the chat opens, so the chat's appearance is recorded as an
    // event.
    svc::Analytics::shared().start("key", 1, std::nullopt);
    openChat();
    ASSERT_TRUE(driver().tapNamed("naviBack"));
    driver().advance(1);
    EXPECT_EQ(navigation->topViewController(), opener.get());
    std::vector<chat::Conversation> kept = chat::Client::shared().getAllConversations();
    // Leaving the chat keeps its conversation in the client even though it holds no messages.
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].conversationId, kService);
    size_t counted = 0;
    for (const svc::AnalyticsEvent& event : svc::Analytics::shared().events())
        counted += event.name == "CustomerServices";
    EXPECT_EQ(counted, 1u);
}

TEST_F(ChatScreenTest, CallItemsStartNoCallAndStopReadMarksUntilShownAgain)
{
    openChat();
    std::vector<fnd::Value> calls;
    fnd::ObserverToken token = fnd::NotificationCenter::defaultCenter().addObserver(
        "callOutWithChatter", nullptr, [&calls](const fnd::Notification& note) { calls.push_back(note.userInfo); });
    ASSERT_TRUE(driver().tapNamed("moreButton"));
    ASSERT_TRUE(driver().tapNamed("chatBar_more_videoCall"));
    ASSERT_EQ(calls.size(), 1u);
    // The video call item posts the partner's id with type 1 and pushes no screen; the chat stays
    // on top.
    EXPECT_EQ(calls[0], (fnd::Value{{"chatter", kService}, {"type", 1}}));
    EXPECT_EQ(navigation->topViewController(), chat.get());
    partnerSays("在吗");
    // After the call item the chat stops marking messages read, so a message that arrives now
    // counts as unread.
    EXPECT_EQ(chat::Client::shared().totalUnreadCount(), 1);
}

TEST_F(ChatScreenTest, AnotherPartnersChatShowsItsOwnId)
{
    signIn(user(1));
    storeServiceAccount();
    // create builds a chat for any partner id; the service's name and picture are not used for it.
    auto other = ChatViewController::create("someone", chat::ConversationType::Chat);
    show(other);
    EXPECT_EQ(other->navigationItem().title(), "someone");
    partnerSays("我不是客服", "someone");
    ASSERT_EQ(other->dataArray.size(), 2u);
    // The service's name and picture are the service's own.
    EXPECT_EQ(other->dataArray[1].model->nickname, "someone");
    EXPECT_EQ(other->dataArray[1].model->avatarURL, "");
    EXPECT_EQ(other->dataArray[1].model->avatarImage, nullptr);
    // An empty partner id gives no controller.
    EXPECT_EQ(ChatViewController::create("", chat::ConversationType::Chat), nullptr);
}

// A chat that was left and let go hears nothing more: the message is only stored.
TEST_F(ChatScreenTest, MessagesForAChatThatIsGoneTouchNothing)
{
    openChat();
    std::weak_ptr<ChatViewController> gone = chat;
    // The test drops its own reference, and popping releases the navigation's reference; expired()
    // then shows that nothing else keeps the chat alive.
    chat.reset();
    navigation->pop(false);
    driver().advance(1);
    ASSERT_TRUE(gone.expired());
    partnerSays("没人在看");
    // The message is stored and counts as unread, because no chat is left to mark it read.
    EXPECT_EQ(chat::Client::shared().totalUnreadCount(), 1);
    EXPECT_EQ(chat::Client::shared().loadMessages(kService, "", 10).size(), 1u);
}

// The chat drawn as the window host draws it: only what changed, into the
// frame it keeps. Through typing, sending, the partner's answer, the more
// panel and the long-press menu, every frame shows what a whole frame shows.
TEST_F(ChatScreenTest, RedrawingOnlyWhatChangedShowsWhatAWholeFrameShows)
{
    IncrementalFrames frames;
    openChat();
    ui::Window& window = *driver().window();
    // check gives an empty string when the incrementally drawn frame matches a whole frame, and
    // otherwise text that the assertion prints.
    ASSERT_EQ(frames.check(window), "") << "the first frame";
    ASSERT_TRUE(driver().type("inputTextView", "路演日"));
    ASSERT_EQ(frames.check(window), "") << "typed";
    ASSERT_TRUE(driver().pressReturn("inputTextView"));
    driver().drain();
    ASSERT_EQ(frames.check(window), "") << "sent";
    partnerSays("下周六上午九点");
    ASSERT_EQ(frames.check(window), "") << "answered";
    ASSERT_TRUE(driver().tapNamed("moreButton"));
    driver().advance(0.5);
    ASSERT_EQ(frames.check(window), "") << "the more panel";
    ASSERT_TRUE(driver().tapNamed("moreButton"));
    driver().advance(0.5);
    ASSERT_EQ(frames.check(window), "") << "the more panel closed";
    // The last row is the partner's answer, the bubble whose menu is checked.
    MessageCell* answer = cellOfRow(static_cast<long>(chat->dataArray.size()) - 1);
    ASSERT_NE(answer, nullptr);
    longPress(*answer);
    ASSERT_EQ(frames.check(window), "") << "the long-press menu";
}

// Small, slow drags over a bubble scroll the history and bring up no menu; a
// finger held on a bubble does, and the next drag scrolls again and puts the
// menu away.
TEST_F(ChatScreenTest, SmallDragsOverABubbleScrollTheHistoryWithoutAMenu)
{
    openChat();
    // Twelve messages make the history taller than the screen, so that it can scroll.
    for (int index = 1; index <= 12; ++index)
        sendText("第" + std::to_string(index) + "条消息");
    // Ending input brings the history back to its full height before the drags.
    chat->inputBar().endInput();
    driver().advance(0.5);
    ui::TableView& history = MessageScreenTestAccess::tableView(*chat);
    // The fourth row from the end sits in view after the sends.
    const long row = static_cast<long>(chat->dataArray.size()) - 4;
    // The bubble's centre is computed again for each drag, because every drag scrolls it.
    auto bubble = [&] { return host::Driver::frameInWindow(cellOfRow(row)->bubbleView()).center(); };
    FingerDrag finger(driver());

    for (int drag = 1; drag <= 3; ++drag) {
        SCOPED_TRACE(drag);
        const double before = history.contentOffset().y;
        // 12 points by the long-press delay, 20 in all.
        finger.drag(bubble(), {0, 20}, 0.8);
        EXPECT_TRUE(menuTitles().empty());
        // A downward drag of 20 points lowers the content offset by exactly 20, so the bubble
        // passed the drag on to the table.
        EXPECT_DOUBLE_EQ(history.contentOffset().y, before - 20);
    }

    // Held still for 0.7 s, longer than the long-press delay, the finger brings up the text menu.
    finger.drag(bubble(), {0, 0}, 0.7);
    ASSERT_EQ(menuTitles(), (std::vector<std::string>{"复制", "删除", "转发"}));
    const double held = history.contentOffset().y;
    // This drag starts at a fixed point in the window, not on the bubble, and must both scroll and
    // dismiss the menu.
    finger.drag({190, 300}, {0, 60}, 0.3);
    EXPECT_TRUE(menuTitles().empty());
    EXPECT_DOUBLE_EQ(history.contentOffset().y, held - 60) << "the drag after the menu did not scroll";
}

// A bubble lays out the first part of a huge text, emoticon codes turned into
// emoji, and of a huge caption (a location's address, a file's name), and
// never takes in the rest, which nobody sees.
TEST(MessageLayoutText, AHugeTextOrCaptionIsTakenOnlyAsFarAsABubbleShows)
{
    std::string huge = "[):]";
    // The text starts with an emoticon code and grows past one mebibyte.
    while (huge.size() < (1u << 20))
        huge += "投资人认证后可以查看全部项目的详细资料";
    struct Case { const char* name; chat::MessageBody body; std::string beginning; };
    const Case cases[] = {
        {"text", chat::MessageBody::makeText(huge), "😊投资人"},
        {"location", chat::MessageBody::makeLocation(30, 120, huge), "[位置] [):]投资人"},
        {"file", chat::MessageBody::makeFile(chat::BodyType::File, "http://svc/f", huge, 1, 0), "[文件] [):]投资人"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        chat::Message message;
        message.body = c.body;
        // Laid out for a width of 375 points.
        const MessageLayout layout = MessageLayout::of(MessageModel(message), 375);
        EXPECT_EQ(layout.text.substr(0, c.beginning.size()), c.beginning);
        // Less than a tenth of the text may end up in the layout.
        EXPECT_LT(layout.text.size(), huge.size() / 10) << "the whole megabyte was taken in for one bubble";
        // The cut may not be shorter than the number of characters the text layout lays out,
        // measured in UTF-16 units.
        EXPECT_GE(fnd::utf16Length(layout.text), static_cast<long>(gfx::TextLayout::kMaxLaidOutCharacters));
    }
}
