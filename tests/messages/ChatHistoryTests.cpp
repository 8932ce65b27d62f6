#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>
#include "ChatScreenTest.h"
#include "Foundation/Value.h"
#include "Messages/Kit/MessageModel.h"
#include "messages/ScreenAccess.h"
#include "support/HeldBackgroundTasks.h"
#include "support/TaskThread.h"

namespace {

constexpr int64_t kFirstMessageTime = 1797040800000;

// A chat whose history holds `count` messages from the service, "第1条" the
// oldest, `gapMs` apart; the chat opens on the newest ten.
class ChatHistoryTest : public ChatScreenTest {
public:
    void storeHistory(int count, int64_t gapMs)
    {
        for (int number = 1; number <= count; ++number) {
            hub->setNow(kFirstMessageTime + (number - 1) * gapMs);
            hub->sendAs(kService, kAccount, {{"type", 1}, {"text", messageText(number)}});
        }
        driver().drain();
    }
    static std::string messageText(int number) { return fnd::format("第%d条：路演日的安排请再说一遍", number); }

    ui::TableView& table() { return MessageScreenTestAccess::tableView(*chat); }
    double offset() { return table().contentOffset().y; }
    double bottomOffset() { return table().maximumContentOffset().y; }
    bool shows(int number) { return driver().viewWithText(messageText(number)) != nullptr; }

    // Drags the messages down (towards older ones) in steps a finger makes,
    // until the table rests at its top.
    void dragToTop()
    {
        for (int step = 0; step < 100 && offset() > table().minimumContentOffset().y; ++step)
            ASSERT_TRUE(driver().drag(table(), {0, 40}));
    }
    // The message texts of the rows, with "time" for a time row, top to bottom.
    std::vector<std::string> rowTexts() const
    {
        std::vector<std::string> texts;
        for (const MessageRow& row : chat->dataArray)
            texts.push_back(row.isTime() ? "time" : row.model->message.body.text);
        return texts;
    }
};

} // namespace

TEST_F(ChatHistoryTest, SmallDragsScrollBackThroughOlderMessagesAndThePullLoadsTheTenBefore)
{
    storeHistory(25, 1000);
    openChat();
    ASSERT_TRUE(shows(25));
    ASSERT_GT(bottomOffset(), 100) << "the ten messages must be taller than the table";
    EXPECT_DOUBLE_EQ(offset(), bottomOffset());

    for (int step = 1; step <= 4; ++step) {
        SCOPED_TRACE(step);
        ASSERT_TRUE(driver().drag(table(), {0, 30}));
        EXPECT_NEAR(offset(), bottomOffset() - 30 * step, 0.5) << "each drag moves the messages by the finger's way";
    }
    dragToTop();
    EXPECT_TRUE(shows(16)) << "the oldest message loaded is in view";
    EXPECT_FALSE(shows(25));

    ASSERT_TRUE(driver().pullDown(table()));
    ASSERT_EQ(chat->messsagesSource.size(), 20u);
    EXPECT_EQ(chat->messsagesSource.front()->body.text, messageText(6));
    EXPECT_TRUE(shows(16)) << "the message read before the pull stays in view";
    EXPECT_FALSE(shows(25));

    dragToTop();
    EXPECT_TRUE(shows(6)) << "the ten before are reached by dragging on";
}

TEST_F(ChatHistoryTest, TheBarFollowsTheNewestMessageOnlyWhenItIsInViewButNewMessagesAlwaysShow)
{
    storeHistory(12, 1000);
    struct Case {
        const char* name;
        double scrolledUp; // from the bottom, before the panel opens
        bool atBottomAfterwards;
    };
    const Case cases[] = {
        {"reading the newest message", 0, true},
        {"reading older messages", 120, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openChat();
        if (c.scrolledUp > 0) {
            ASSERT_TRUE(driver().drag(table(), {0, c.scrolledUp}));
        }
        const double before = offset();

        ASSERT_TRUE(driver().tapNamed("faceButton"));
        driver().advance(0.5);
        EXPECT_EQ(offset() >= bottomOffset() - 0.5, c.atBottomAfterwards);
        if (!c.atBottomAfterwards) {
            EXPECT_DOUBLE_EQ(offset(), before) << "the messages read stay where they were";
        }

        partnerSays("新消息");
        EXPECT_NEAR(offset(), bottomOffset(), 0.5) << "an arriving message is shown";
        ASSERT_TRUE(driver().backSwipe());
        driver().advance(1);
    }
}

TEST_F(ChatHistoryTest, LoadingOlderMessagesLeavesNoTimeRowBetweenMessagesASecondApart)
{
    storeHistory(15, 1000);
    openChat();
    ASSERT_EQ(rowTexts().front(), "time");
    ASSERT_EQ(rowTexts().size(), 11u) << "one time row over the ten newest";

    dragToTop();
    ASSERT_TRUE(driver().pullDown(table()));

    std::vector<std::string> expected{"time"};
    for (int number = 1; number <= 15; ++number)
        expected.push_back(messageText(number));
    EXPECT_EQ(rowTexts(), expected);
    EXPECT_EQ(chat->messageTimeIntervalTag, kFirstMessageTime) << "the marker is the one time row's";
}

// The history is read off the main thread: while the background queues'
// tasks are held (under the test host they would run on the main loop), the
// chat opens and draws without a message of its history, and the pull-down
// reads nothing more either; the held tasks, run on a thread of their own,
// bring both pages.
TEST_F(ChatHistoryTest, TheHistoryIsReadOffTheMainThread)
{
    storeHistory(15, 1000);
    std::vector<std::function<void()>> held;
    {
        HeldBackgroundTasks holding(held);
        openChat();
        EXPECT_TRUE(chat->messsagesSource.empty()) << "the newest ten were read on the main thread";
        EXPECT_FALSE(shows(15));
        ASSERT_FALSE(held.empty());
    }
    TaskThread background;
    auto runHeld = [&] {
        // Run in order, as the queues would; what they queue anew runs on the main loop.
        for (const std::function<void()>& task : std::exchange(held, {}))
            background.run(task);
        driver().drain();
    };
    runHeld();
    ASSERT_EQ(chat->messsagesSource.size(), 10u);
    EXPECT_TRUE(shows(15));

    {
        HeldBackgroundTasks holding(held);
        ASSERT_TRUE(driver().pullDown(table()));
        EXPECT_EQ(chat->messsagesSource.size(), 10u) << "the ten before were read on the main thread";
    }
    runHeld();
    EXPECT_EQ(chat->messsagesSource.size(), 15u);
}

// A message that arrives as the chat opens shows once. Its arrival can be
// heard after it was stored and read with the history, yet before its row is
// added, so that the history is shown with the arrival still waiting: the
// history leaves out what waits as it leaves out what shows.
TEST_F(ChatHistoryTest, AMessageArrivingAsTheChatOpensShowsOnce)
{
    storeHistory(3, 1000);
    signIn(user(1));
    storeServiceAccount();
    opener = ui::ViewController::create();
    navigation = &show(opener);
    std::vector<std::function<void()>> held;
    {
        HeldBackgroundTasks holding(held);
        const auto runHeld = [&held] {
            for (const std::function<void()>& task : std::exchange(held, {}))
                task();
        };
        // The message is delivered; its storing waits.
        hub->setNow(kFirstMessageTime + 10000);
        partnerSays("刚到的消息");
        driver().drain();
        ASSERT_FALSE(held.empty()) << "the delivery is not stored in the background";
        std::vector<std::function<void()>> storing = std::exchange(held, {});
        // The chat opens and reads its conversation; then the history's read waits.
        ASSERT_TRUE(openServiceChat(*opener, false, true));
        chat = std::dynamic_pointer_cast<ChatViewController>(navigation->topViewController()->shared_from_this());
        ASSERT_TRUE(chat);
        runHeld();
        driver().drain();
        ASSERT_FALSE(held.empty()) << "the history is not read in the background";
        // Stored, then read with the history: its arrival is heard first.
        for (const std::function<void()>& task : storing)
            task();
        runHeld();
    }
    driver().advance(1);
    std::vector<std::string> expected {"time"};
    for (int number = 1; number <= 3; ++number)
        expected.push_back(messageText(number));
    expected.push_back("刚到的消息");
    EXPECT_EQ(rowTexts(), expected);
    EXPECT_EQ(chat->messsagesSource.size(), 4u);
}
