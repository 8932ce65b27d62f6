/*
 * Tests the messages tab's conversation list. This covers the system row filled from the
 * getMessages request, conversation rows built from the chat client's store, the service button,
 * the tab badge, swipe deletion, concurrent refreshes and opening rows. openTab signs in with a
 * role, puts the list in the third of four tabs (each in its own navigation controller), selects
 * that tab and lays out its table. leaveTab selects the first tab, which is when the badge is
 * updated. Replies are queued with reply before the tab loads, and the requests sent are read with
 * sent and lastEntry. Section 0 holds the system row and section 1 the conversations.
 */
#include <gtest/gtest.h>

#include "Chat/Client.h"
#include "Chat/Store.h"
#include "Foundation/DispatchQueue.h"
#include "Foundation/RunLoop.h"
#include "Foundation/Value.h"
#include "Messages/ChatViewController.h"
#include "Messages/ConversationListViewController.h"
#include "Messages/Kit/ConversationModel.h"
#include "Messages/Kit/ConversationCell.h"
#include "Messages/Kit/Emotion.h"
#include "Messages/MessageVC.h"
#include "MessagesScreenTest.h"
#include "UI/NavigationController.h"
#include "UI/TabBar.h"
#include "UI/TabBarController.h"
#include "UI/TabBarItem.h"
#include "messages/ScreenAccess.h"

namespace {

// The request that fills the system row.
constexpr const char* kMessagesAction = "/message/getMessages.json";

class ConversationListTest : public MessagesScreenTest {
public:
    // The tab in its place: the third of four tabs, each in a navigation controller.
    void openTab(int32_t roleId = 1)
    {
        // The role chosen here decides the request's type and whether the service button shows, as
        // the tests below check.
        signIn(user(roleId));
        tab = ConversationListViewController::create();
        tabs = ui::TabBarController::create();
        std::vector<std::shared_ptr<ui::ViewController>> screens;
        for (int index = 0; index < 4; ++index)
            screens.push_back(ui::NavigationController::create(index == 2 ? tab : ui::ViewController::create()));
        tabs->setViewControllers(screens);
        host.show(tabs);
        tabs->setSelectedIndex(2);
        driver().advance(1);
        RefreshTableScreenTestAccess::tableView(*tab).layoutIfNeeded();
    }
    // The badge of the list's own tab item; nullopt means no badge is shown.
    std::optional<std::string> badge() { return tabs->viewControllers()[2]->tabBarItem().badgeValue(); }
    void leaveTab()
    {
        tabs->setSelectedIndex(0);
        driver().advance(1);
    }
    // The titles of the conversation rows, top to bottom.
    std::vector<std::string> rowTitles() const
    {
        std::vector<std::string> titles;
        for (const auto& model : tab->dataArray)
            titles.push_back(model->title);
        return titles;
    }
    ui::NavigationController& tabNavigation() { return *tab->navigationController(); }

    std::shared_ptr<ConversationListViewController> tab;
    std::shared_ptr<ui::TabBarController> tabs;
};

} // namespace

TEST_F(ConversationListTest, SystemRowShowsTheLastMessageOfTheFirstPageOrNoNotice)
{
    // A retCode of 1 with three messages: the row is expected to show the third, the last message
    // on the page, whatever its stamp.
    reply(kMessagesAction, R"({"retCode":1,"data":{"messages":[
        {"messageTitle":"一","messageDetail":"第一条","createTime":1796000000000},
        {"messageTitle":"二","messageDetail":"第二条","createTime":1796100000000},
        {"messageTitle":"三","messageDetail":"第三条","createTime":1773014400000}]}})");
    openTab(1);
    ASSERT_EQ(sent(kMessagesAction).size(), 1u);
    // Role 1 asks for type 1 and for the first page.
    EXPECT_EQ(lastEntry(kMessagesAction, "type"), "1");
    EXPECT_EQ(lastEntry(kMessagesAction, "pageNo"), "1");
    EXPECT_NE(driver().viewWithText("第三条"), nullptr);
    EXPECT_NE(driver().viewWithText("2026.3.9"), nullptr) << "no leading zeros";

    // On the next load a retCode of 0 with empty data makes the row fall back to its no-notice
    // text.
    reply(kMessagesAction, R"({"retCode":0,"data":{}})");
    leaveTab();
    // Selecting the tab again sends the request again.
    tabs->setSelectedIndex(2);
    driver().advance(1);
    EXPECT_NE(driver().viewWithText("暂无通知"), nullptr);
    EXPECT_EQ(driver().viewWithText("第三条"), nullptr);
}

TEST_F(ConversationListTest, NobodyStoredAsksNothingAndShowsNoServiceButton)
{
    tab = ConversationListViewController::create();
    show(tab);
    // With nobody signed in, no request is sent at all.
    EXPECT_TRUE(sent(kMessagesAction).empty());
    EXPECT_EQ(driver().viewNamed("kefu"), nullptr);
    EXPECT_NE(driver().viewWithText("暂无通知"), nullptr);
}

TEST_F(ConversationListTest, OnlyTheProjectSideHasTheServiceButtonWhichOpensTheChat)
{
    storeServiceAccount();
    openTab(1);
    EXPECT_EQ(driver().viewNamed("kefu"), nullptr);

    // Role 2 asks for type 2 and has the service button that opens the chat.
    openTab(2);
    EXPECT_EQ(lastEntry(kMessagesAction, "type"), "2");
    ASSERT_TRUE(driver().tapNamed("kefu"));
    driver().advance(1);
    EXPECT_NE(dynamic_cast<ChatViewController*>(tabNavigation().topViewController()), nullptr);
    // The list's hidesBottomBarWhenPushed is false, yet the tab bar is hidden once the chat is
    // pushed.
    EXPECT_FALSE(tab->hidesBottomBarWhenPushed());
    EXPECT_FALSE(tabs->isTabBarVisible());
}

TEST_F(ConversationListTest, ConversationsNewestFirstWithServiceNameAndEveryBodyKindsText)
{
    storeServiceAccount();
    // A conversation with no messages, which is expected to sort last.
    chat::Client::shared().getConversation("empty", chat::ConversationType::Chat, true);
    struct Case { const char* partner; fnd::Value body; const char* text; };
    const Case cases[] = {
        {"p-image", {{"type", 2}, {"url", "u"}}, "[图片]"},
        {"p-video", {{"type", 3}, {"url", "u"}}, "[视频]"},
        {"p-location", {{"type", 4}, {"address", "a"}}, "[位置]"},
        {"p-voice", {{"type", 5}, {"url", "u"}}, "[语音]"},
        {"p-file", {{"type", 6}, {"url", "u"}}, "[文件]"},
        {kService, {{"type", 1}, {"text", "你好[):]"}}, "你好😊"},
    };
    int64_t stamp = 1797040800000;
    for (const Case& c : cases) {
        // Each message is stamped a second after the previous one, so newest-first order is the
        // reverse of the cases, with the service first.
        hub->setNow(stamp += 1000);
        hub->sendAs(c.partner, kAccount, c.body);
    }
    openTab(1);
    EXPECT_EQ(rowTitles(), (std::vector<std::string>{"岚鲸小秘书", "p-file", "p-voice", "p-location", "p-video",
                                                     "p-image", "empty"}));
    EXPECT_EQ(tab->dataArray[0]->avatarURL, kServiceAvatar);
    // A partner other than the service gets no avatar URL.
    EXPECT_EQ(tab->dataArray[1]->avatarURL, "") << "another partner keeps the kit's picture";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.partner);
        EXPECT_NE(driver().viewWithText(c.text), nullptr);
    }
    // The stamps' day is expected in year-month-day form.
    EXPECT_NE(driver().viewWithText("2026-12-12"), nullptr);
}

// The one-line preview of a conversation whose latest message is a text of
// megabytes shows its beginning, emoticon codes turned into emoji, and holds
// no more of it than a label can lay out.
TEST_F(ConversationListTest, AHugeLatestTextShowsItsBeginningAndNoMoreThanItsLineShows)
{
    std::string text = "开头[):]";
    // The text is grown past four mebibytes, starting with an emoticon code.
    while (text.size() < (4u << 20))
        text += "投资人认证后可以查看全部项目的详细资料";
    partnerSays(text);
    openTab(1);

    ASSERT_EQ(tab->dataArray.size(), 1u);
    const ui::View* preview =
        driver().viewWithText(convertToSystemEmoticons(text, ConversationCell::kPreviewCharacters));
    ASSERT_NE(preview, nullptr) << "the preview does not show the text";
    const std::string shown = host::Driver::text(*preview);
    EXPECT_EQ(shown.substr(0, std::string("开头😊").size()), "开头😊");
    // Emoji can take more than one UTF-16 unit each, so the bound allows four times the limit.
    EXPECT_LE(fnd::utf16Length(shown), 4 * ConversationCell::kPreviewCharacters)
        << "more of the text was converted than one line shows";
}

TEST_F(ConversationListTest, StampsInSecondsAndInMillisecondsShowTheSameDay)
{
    struct Case { const char* partner; int64_t stamp; };
    // The same moment in seconds and in milliseconds: each row must show the same day and not a
    // stamp near the epoch.
    const Case cases[] = {{"seconds", 1773014400}, {"milliseconds", 1773014400000}};
    for (const Case& c : cases) {
        hub->setNow(c.stamp);
        hub->sendAs(c.partner, kAccount, {{"type", 1}, {"text", c.partner}});
    }
    openTab(1);
    ASSERT_EQ(tab->dataArray.size(), 2u);
    size_t shown = 0;
    for (const auto& model : tab->dataArray)
        shown += model->conversation.latestMessage.has_value();
    EXPECT_EQ(shown, 2u);
    // Both rows read 9 March 2026.
    EXPECT_NE(driver().viewWithText("2026-03-09"), nullptr);
    // A seconds stamp read as milliseconds would land in 1970, so that year must appear nowhere on
    // screen.
    EXPECT_EQ(driver().screenText().find("1970"), std::string::npos);
}

TEST_F(ConversationListTest, BadgeIsSetAtLoadAndWhenTheTabGoesAway)
{
    storeServiceAccount();
    openTab(1);
    EXPECT_FALSE(badge().has_value()) << "nothing unread: no badge";
    for (const char* text : {"一", "二", "三"})
        partnerSays(text);
    // The badge is not updated while the list is on screen.
    EXPECT_FALSE(badge().has_value()) << "unchanged while the tab shows";
    leaveTab();
    // Leaving the tab sets the badge to the three unread messages.
    EXPECT_EQ(badge(), "3");
    partnerSays("四");
    EXPECT_EQ(badge(), "3") << "unchanged while the tab is hidden";
    tabs->setSelectedIndex(2);
    driver().advance(1);
    leaveTab();
    // The fourth message shows up only after the list is shown and left again.
    EXPECT_EQ(badge(), "4");

    // Read in the chat, the messages leave no badge behind.
    tabs->setSelectedIndex(2);
    driver().advance(1);
    // Opening the service row reads every message, so the next departure clears the badge.
    ASSERT_TRUE(driver().tap("岚鲸小秘书"));
    driver().advance(1);
    tabNavigation().pop(false);
    driver().advance(1);
    leaveTab();
    EXPECT_FALSE(badge().has_value()) << "all read: the badge goes";
}

// Two refreshes at once on the tab's own queue (a real thread here) while a
// message arrives between them: the rows end as the store holds them, newest
// first, and the table shows them.
TEST_F(ConversationListTest, TwoRefreshesAtOnceEndWithTheNewestConversations)
{
    storeServiceAccount();
    // A second partner whose message arrives between the two refreshes.
    hub->addAccount("adviser", "pw");
    hub->setNow(1797040800000);
    partnerSays("第一条");
    openTab(1);
    struct BackgroundQueues {
        // Queues run on real threads inside this scope and go back to running inline when it ends,
        // even if an assertion returns early.
        BackgroundQueues() { fnd::DispatchQueue::setRunsInline(false); }
        ~BackgroundQueues() { fnd::DispatchQueue::setRunsInline(true); }
    };
    {
        BackgroundQueues threads;
        tab->refreshQueue.reset();
        tab->refreshConversations();
        hub->setNow(1797040860000);
        partnerSays("顾问来信", "adviser");
        // The message reaches the store on the client's own queue.
        ASSERT_TRUE(fnd::RunLoop::main().runUntil(
            [] { return chat::Client::shared().getAllConversations().size() == 2; }, 10));
        tab->refreshConversations();
        // Waits for both refreshes to finish, then drains the driver so their results reach the
        // table.
        tab->refreshQueue->waitUntilIdle();
        driver().drain();
    }
    RefreshTableScreenTestAccess::tableView(*tab).layoutIfNeeded();
    // The adviser's message is a minute newer, so it comes first.
    EXPECT_EQ(rowTitles(), (std::vector<std::string> {"adviser", "岚鲸小秘书"}));
    EXPECT_NE(driver().viewWithText("顾问来信"), nullptr);
    EXPECT_NE(driver().viewWithText("第一条"), nullptr);
}

// Opening a chat of thousands unread clears the badge the list sets as it
// goes; the rows are marked once the opening's turn of the loop is over, and a
// crash before then (the store as the next launch opens it) loses no message.
TEST_F(ConversationListTest, AChatOfThousandsUnreadCountsReadAtOnceAndItsRowsFollow)
{
    // Thousands of messages from the service, all unread before the tab opens.
    constexpr long kUnread = 2500;
    storeServiceAccount();
    for (long index = 0; index < kUnread; ++index)
        hub->sendAs(kService, kAccount, fnd::Value{{"type", 1}, {"text", "第 " + std::to_string(index) + " 条"}});
    driver().drain();
    openTab(1);

    ASSERT_TRUE(driver().tap("岚鲸小秘书"));
    EXPECT_NE(dynamic_cast<ChatViewController*>(tabNavigation().topViewController()), nullptr);
    // The badge goes at once when the chat opens, before the rows are marked read.
    EXPECT_FALSE(badge().has_value()) << "the opened chat still counts unread";
    const std::string file = host.dataFolder() + "/Library/Chat/" + kAccount + "/messages.db";
    // Opening the store file again stands in for the next launch; every message must still be
    // there.
    auto afterCrash = chat::Store::open(file);
    ASSERT_NE(afterCrash, nullptr);
    EXPECT_EQ(afterCrash->messages(kService, "", kUnread + 10).size(), static_cast<size_t>(kUnread));

    driver().advance(1);
    // After one turn of the loop, the read marks are written to the stored rows.
    EXPECT_EQ(chat::Store::open(file)->unreadCount(kService), 0) << "the read marks never reached the rows";
    EXPECT_EQ(chat::Client::shared().totalUnreadCount(), 0);
}

TEST_F(ConversationListTest, SwipeDeletesAConversationWithItsMessagesButNotTheSystemRow)
{
    partnerSays("要删除的");
    openTab(1);
    ASSERT_EQ(tab->dataArray.size(), 1u);
    // The system row in section 0 refuses the swipe.
    EXPECT_FALSE(driver().swipeToDelete(RefreshTableScreenTestAccess::tableView(*tab), ui::IndexPath::forRow(0, 0)));
    // The conversation sits in section 1, row 0.
    ASSERT_TRUE(driver().swipeToDelete(RefreshTableScreenTestAccess::tableView(*tab), ui::IndexPath::forRow(0, 1)));
    driver().advance(1);
    EXPECT_TRUE(tab->dataArray.empty());
    EXPECT_EQ(RefreshTableScreenTestAccess::tableView(*tab).numberOfRowsInSection(1), 0);
    // Deleting the conversation also deletes its messages from the store.
    EXPECT_TRUE(chat::Client::shared().getAllConversations().empty());
    EXPECT_TRUE(chat::Client::shared().loadMessages(kService, "", 10).empty());
}

TEST_F(ConversationListTest, RowsOpenTheSystemMessagesAndTheChatWithTheTabBarHidden)
{
    storeServiceAccount();
    partnerSays("在的");
    openTab(1);
    // The system row opens MessageVC with the tab bar hidden, and the tab bar comes back on the
    // pop.
    ASSERT_TRUE(driver().tap("系统消息"));
    driver().advance(1);
    EXPECT_NE(dynamic_cast<MessageVC*>(tabNavigation().topViewController()), nullptr);
    EXPECT_FALSE(tabs->isTabBarVisible());
    tabNavigation().pop(false);
    driver().advance(1);
    EXPECT_TRUE(tabs->isTabBarVisible());

    ASSERT_TRUE(driver().tap("岚鲸小秘书"));
    driver().advance(1);
    auto* chat = dynamic_cast<ChatViewController*>(tabNavigation().topViewController());
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(chat->conversation().conversationId, kService);
    // The chat's title is the service's name, and opening it reads every message.
    EXPECT_EQ(chat->navigationItem().title(), "岚鲸小秘书");
    EXPECT_EQ(chat::Client::shared().totalUnreadCount(), 0);
}
