/*
 * Exercises the chat client against the fixture's fake service: receiving and sending each body
 * kind, status reports and resends, picture uploads, log-in and log-out, per-account stores, read
 * marks and deletion, listener lifetime and threading. Deliveries and completions come through the
 * main queue, so most tests act, call drain, and then inspect the client's store, the listener's
 * records or what the hub received. Failure paths silence logging and check the resulting message
 * status or result code.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ChatMessagingTest.h"
#include "Foundation/Paths.h"
#include "Graphics/Image.h"
#include "support/ChatResultCode.h"
#include "support/FifoRelease.h"

namespace {

using chat::BodyType;
using chat::Message;
using chat::MessageStatus;

// Pairs a body in the service's wire form with the BodyType the client must decode it to.
struct BodyCase {
    const char* name;
    fnd::Value wire;
    BodyType type;
};

// Returns a new list on every call, always in the same order. Tests index it alongside stored or
// sent messages, so position pairs them up: index 3 is the location and index 5 the file.
std::vector<BodyCase> everyBodyKind()
{
    return {
        {"text", {{"type", 1}, {"text", "你好 [):]"}}, BodyType::Text},
        {"image", {{"type", 2}, {"url", "http://svc/p.jpg"}, {"width", 100}, {"height", 60}}, BodyType::Image},
        {"video", {{"type", 3}, {"url", "http://svc/v.mp4"}, {"name", "v.mp4"}, {"duration", 9}}, BodyType::Video},
        {"location", {{"type", 4}, {"latitude", 30.2}, {"longitude", 120.1}, {"address", "西湖"}}, BodyType::Location},
        {"voice", {{"type", 5}, {"url", "http://svc/a.amr"}, {"duration", 4}}, BodyType::Voice},
        {"file", {{"type", 6}, {"url", "http://svc/f.pdf"}, {"name", "计划书.pdf"}, {"length", 1024}}, BodyType::File},
    };
}

} // namespace

TEST_F(ChatMessagingTest, ReceivesEveryBodyKindIntoItsConversationUnread)
{
    // The hub queues these as if the partner sent them, and nothing reaches the listener before
    // drain.
    for (const BodyCase& c : everyBodyKind())
        hub->sendAs(kPartner, "alice", c.wire);
    EXPECT_TRUE(listener->received.empty()) << "delivery comes from the main queue";
    drain();

    ASSERT_EQ(listener->received.size(), everyBodyKind().size());
    // With an empty second argument and a limit of 10, all six come back in arrival order, which
    // the indexed loop relies on.
    std::vector<Message> stored = client.loadMessages(kPartner, "", 10);
    ASSERT_EQ(stored.size(), everyBodyKind().size());
    for (size_t index = 0; index < stored.size(); ++index) {
        const BodyCase c = everyBodyKind()[index];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(stored[index].body.type, c.type);
        EXPECT_EQ(stored[index].direction, chat::MessageDirection::Receive);
        EXPECT_FALSE(stored[index].isRead);
    }
    EXPECT_EQ(stored[3].body.address, "西湖");
    EXPECT_EQ(stored[5].body.displayName, "计划书.pdf");
    EXPECT_EQ(client.totalUnreadCount(), 6);
}

TEST_F(ChatMessagingTest, SendsEveryBodyKindToThePartner)
{
    for (const BodyCase& c : everyBodyKind()) {
        SCOPED_TRACE(c.name);
        // bodyFromStore turns the wire value into a MessageBody, so the same table drives sending.
        std::optional<chat::MessageBody> body = chat::bodyFromStore(c.wire);
        ASSERT_TRUE(body.has_value());
        client.sendMessage(client.makeMessage(kPartner, chat::ConversationType::Chat, *body));
    }
    drain();
    std::vector<fnd::Value> arrived = hub->messagesTo(kPartner);
    ASSERT_EQ(arrived.size(), everyBodyKind().size());
    for (size_t index = 0; index < arrived.size(); ++index) {
        const BodyCase c = everyBodyKind()[index];
        SCOPED_TRACE(c.name);
        std::optional<chat::MessageBody> body = chat::bodyFromStore(fnd::at(arrived[index], "body"));
        ASSERT_TRUE(body.has_value());
        // Both sides go through storedBody, so equal bodies compare equal whatever their wire
        // layout.
        EXPECT_EQ(chat::storedBody(*body), chat::storedBody(*chat::bodyFromStore(c.wire)));
        EXPECT_EQ(fnd::displayText(fnd::at(arrived[index], "from")), "alice");
    }
    EXPECT_EQ(client.totalUnreadCount(), 0) << "the user's own messages are read";
}

TEST_F(ChatMessagingTest, SendReportsDeliveredOrFailedLaterOnTheMainQueueAndResends)
{
    std::vector<MessageStatus> completions;
    // Records the status each completion reports, in order, across all three sends below.
    auto record = [&completions](const Message& message, const chat::Result&) { completions.push_back(message.status); };

    Message sent = client.sendMessage(client.makeMessage(kPartner, chat::ConversationType::Chat,
                                                         chat::MessageBody::makeText("一")), record);
    // sendMessage returns at once with the message still Delivering; the final status comes only
    // after drain.
    EXPECT_EQ(sent.status, MessageStatus::Delivering);
    EXPECT_EQ(client.message(sent.messageId)->status, MessageStatus::Delivering);
    EXPECT_TRUE(completions.empty()) << "reported later, never inside sendMessage";
    drain();
    EXPECT_EQ(completions, std::vector<MessageStatus>{MessageStatus::Delivered});
    EXPECT_EQ(client.message(sent.messageId)->status, MessageStatus::Delivered);

    fnd::LogCapture quiet([](const std::string&) { });
    // While refusing, the hub rejects sends, so this message ends Failed and nothing is kept for
    // the partner.
    hub->setRefusesSends(true);
    Message refused = client.sendMessage(client.makeMessage(kPartner, chat::ConversationType::Chat,
                                                            chat::MessageBody::makeText("二")), record);
    drain();
    EXPECT_EQ(client.message(refused.messageId)->status, MessageStatus::Failed);

    hub->setRefusesSends(false);
    // Resending by id reuses the same message, which goes back to Delivering.
    ASSERT_TRUE(client.resendMessage(refused.messageId, record));
    EXPECT_EQ(client.message(refused.messageId)->status, MessageStatus::Delivering);
    drain();
    EXPECT_EQ(client.message(refused.messageId)->status, MessageStatus::Delivered);
    EXPECT_EQ(completions, (std::vector<MessageStatus>{MessageStatus::Delivered, MessageStatus::Failed,
                                                       MessageStatus::Delivered}));
    EXPECT_EQ(listener->statuses, completions);
    // Only the first send and the resend reached the partner; the refused attempt left no copy.
    EXPECT_EQ(hub->messagesTo(kPartner).size(), 2u);
}

// The service kept the message and its reply was lost on the way back. The
// client sends it once more by id, and the service, which answers an id it
// has seen with its first answer, keeps one copy; a second loss fails the
// message, and the person's resend still makes no double.
TEST_F(ChatMessagingTest, ASendWhoseReplyIsLostGoesOnceMoreAndTheServiceKeepsOneCopy)
{
    fnd::LogCapture quiet([](const std::string&) { });
    // Counts the send actions the hub has seen. The cases share one fixture, so each case measures
    // from its own starting count.
    auto sends = [this] { return std::count(hub->actions().begin(), hub->actions().end(), "send"); };
    struct Case { const char* name; int lost; MessageStatus status; long sends; };
    // One lost reply: the automatic retry succeeds, giving 2 sends and Delivered. Two lost: the
    // retry's reply is lost too, still 2 sends, so the client tries only once more before failing.
    const Case cases[] = {
        {"one reply lost", 1, MessageStatus::Delivered, 2},
        {"both replies lost", 2, MessageStatus::Failed, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const long sendsBefore = sends();
        const size_t keptBefore = hub->messagesTo(kPartner).size();
        hub->loseSendReplies(c.lost);
        Message sent = client.sendMessage(client.makeMessage(kPartner, chat::ConversationType::Chat,
                                                             chat::MessageBody::makeText(c.name)));
        drain();
        EXPECT_EQ(client.message(sent.messageId)->status, c.status);
        EXPECT_EQ(sends() - sendsBefore, c.sends);
        if (c.status == MessageStatus::Failed) {
            ASSERT_TRUE(client.resendMessage(sent.messageId));
            drain();
            EXPECT_EQ(client.message(sent.messageId)->status, MessageStatus::Delivered);
        }
        // Exactly one new copy per case, however many sends reached the service.
        EXPECT_EQ(hub->messagesTo(kPartner).size(), keptBefore + 1);
    }
}

TEST_F(ChatMessagingTest, PictureGoesUpFirstAndTheMessageCarriesItsAddress)
{
    auto picture = gfx::Image::solid({40, 30}, 0xff3366cc);
    // imageBody writes the picture into the data folder and returns a body naming that file.
    // rfind(prefix, 0) == 0 is a starts-with test.
    std::optional<chat::MessageBody> body = client.imageBody(*picture);
    ASSERT_TRUE(body.has_value());
    EXPECT_EQ(body->localPath.rfind(folder.path(), 0), 0u) << "kept in the data folder: " << body->localPath;
    Message sent = client.sendMessage(client.makeMessage(kPartner, chat::ConversationType::Chat, *body));
    drain();

    // The picture is uploaded once, as bytes Image::decode can read.
    ASSERT_EQ(hub->uploads().size(), 1u);
    EXPECT_NE(gfx::Image::decode(hub->uploads()[0]), nullptr);
    ASSERT_EQ(hub->messagesTo(kPartner).size(), 1u);
    const fnd::Value wire = fnd::at(hub->messagesTo(kPartner)[0], "body");
    EXPECT_EQ(fnd::displayText(fnd::at(wire, "url")), "http://hub.test/pictures/1.jpg");
    EXPECT_TRUE(fnd::at(wire, "localPath").is_null()) << "a local path never leaves the device";
    std::optional<Message> stored = client.message(sent.messageId);
    // The stored message keeps both the service's address and the local file.
    EXPECT_EQ(stored->body.remoteURL, "http://hub.test/pictures/1.jpg");
    EXPECT_EQ(stored->body.localPath, body->localPath);
}

// The picture a message is to send is read only while it is a regular file
// within the size of any picture: what takes the kept file's place (a link,
// to another picture or to /dev/zero, which would never end; a FIFO, which
// would hold the reading; a file larger than any picture) fails the message
// and goes nowhere.
TEST_F(ChatMessagingTest, APictureToSendThatIsNoLongerAPictureFileFailsTheMessage)
{
    fnd::LogCapture quiet([](const std::string&) { });
    auto keptPicture = [this] {
        // value_or gives an empty body if the picture cannot be kept, so a failed setup shows up
        // in the checks below.
        return client.imageBody(*gfx::Image::solid({40, 30}, 0xff3366cc)).value_or(chat::MessageBody{});
    };
    // A second kept picture, used as the target of the link case.
    const chat::MessageBody elsewhere = keptPicture();
    struct Case { const char* name; std::function<void(const std::string& path)> replace; };
    const Case cases[] = {
        {"a link to another picture", [&elsewhere](const std::string& path) {
             std::filesystem::create_symlink(elsewhere.localPath, path);
         }},
        {"a FIFO", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }},
        {"a file larger than any picture", [](const std::string& path) {
             std::ofstream(path) << "x";
             // 1L << 30 is 1073741824 bytes; truncate extends the one-byte file to that size.
             ASSERT_EQ(truncate(path.c_str(), 1L << 30), 0) << "a sparse gigabyte costs no disk";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case keeps a fresh picture, deletes its file, and puts the replacement at the path
        // the body still names.
        const chat::MessageBody body = keptPicture();
        std::filesystem::remove(body.localPath);
        c.replace(body.localPath);
        std::vector<MessageStatus> ends;
        {
            // Scoped so the guard on the path ends before the results are checked.
            FifoRelease release(body.localPath);
            client.sendMessage(client.makeMessage(kPartner, chat::ConversationType::Chat, body),
                               [&ends](const Message& message, const chat::Result&) { ends.push_back(message.status); });
            drain();
            EXPECT_FALSE(release.released()) << "the reading waited on the FIFO";
        }
        // Exactly one completion, Failed, and neither an upload nor a message reached the hub.
        EXPECT_EQ(ends, std::vector<MessageStatus>{MessageStatus::Failed});
        EXPECT_TRUE(hub->uploads().empty());
        EXPECT_TRUE(hub->messagesTo(kPartner).empty());
    }
}

TEST_F(ChatMessagingTest, MessagesThatWaitedWhileLoggedOutArriveAtLogIn)
{
    // While the client is logged out the service holds the message, so nothing is delivered at
    // drain.
    ASSERT_TRUE(client.logout(false).ok());
    hub->sendAs(kPartner, "alice", {{"type", 1}, {"text", "不在线时的消息"}});
    drain();
    EXPECT_TRUE(listener->received.empty());

    // Log-in fetches what waited, and it becomes the conversation's latest message.
    ASSERT_TRUE(client.login("alice", "secret").ok());
    drain();
    ASSERT_EQ(listener->received.size(), 1u);
    EXPECT_EQ(client.getConversation(kPartner, chat::ConversationType::Chat, false)->latestMessage->body.text,
              "不在线时的消息");
}

TEST_F(ChatMessagingTest, EmptyConversationStaysAcrossLogOutAndLogIn)
{
    // Asking with true yields a conversation even though no message exists yet.
    ASSERT_TRUE(client.getConversation(kPartner, chat::ConversationType::Chat, true).has_value());
    ASSERT_TRUE(client.logout(true).ok());
    EXPECT_TRUE(client.getAllConversations().empty()) << "the store closes at log-out";
    ASSERT_TRUE(client.login("alice", "secret").ok());
    std::vector<chat::Conversation> conversations = client.getAllConversations();
    ASSERT_EQ(conversations.size(), 1u);
    EXPECT_EQ(conversations[0].conversationId, kPartner);
    EXPECT_FALSE(conversations[0].latestMessage.has_value());
}

TEST_F(ChatMessagingTest, AccountsKeepSeparateStores)
{
    // An account name holding a parent step and a slash, used to test how the store path is built.
    hub->addAccount("../bob", "pw");
    client.getConversation("alice-only", chat::ConversationType::Chat, true);
    ASSERT_TRUE(client.logout(false).ok());
    ASSERT_TRUE(client.login("../bob", "pw").ok());
    EXPECT_TRUE(client.getAllConversations().empty());
    // Percent-encoding each '.' as %2E and '/' as %2F turns ../bob into the single folder name
    // %2E%2E%2Fbob checked below.
    client.getConversation("bob-only", chat::ConversationType::Chat, true);
    // The odd account name stayed inside the messaging folder.
    EXPECT_TRUE(std::filesystem::exists(folder.path() + "/Library/Chat/%2E%2E%2Fbob/messages.db"));
}

TEST_F(ChatMessagingTest, ReadMarksAndDeletes)
{
    for (const char* text : {"一", "二", "三"})
        hub->sendAs(kPartner, "alice", {{"type", 1}, {"text", text}});
    drain();
    std::vector<Message> stored = client.loadMessages(kPartner, "", 10);
    ASSERT_EQ(stored.size(), 3u);

    // Marking one message drops the count from 3 to 2; marking all then clears it.
    client.markMessageAsRead(kPartner, stored[0].messageId);
    EXPECT_EQ(client.totalUnreadCount(), 2);
    client.markAllMessagesAsRead(kPartner);
    EXPECT_EQ(client.totalUnreadCount(), 0);

    // Deleting the newest message makes the previous one the conversation's latest.
    EXPECT_TRUE(client.deleteMessage(kPartner, stored[2].messageId));
    EXPECT_EQ(client.getConversation(kPartner, chat::ConversationType::Chat, false)->latestMessage->body.text, "二");
    client.deleteAllMessages(kPartner);
    EXPECT_TRUE(client.loadMessages(kPartner, "", 10).empty());
    EXPECT_TRUE(client.deleteConversation(kPartner, true));
    EXPECT_TRUE(client.getAllConversations().empty());
}

// Marking a large unread conversation read counts at once, and its rows are
// written by a task of the store's own queue, never on the main thread: while
// the background's tasks are held back, the main loop runs all of its own
// work and the rows are still unread in the file; the held task writes them.
TEST_F(ChatMessagingTest, MarkingALargeConversationReadWritesItsRowsOnTheStoresQueueNotTheMainThread)
{
    constexpr int kUnread = 2500;
    for (int index = 0; index < kUnread; ++index)
        hub->sendAs(kPartner, "alice", {{"type", 1}, {"text", std::to_string(index)}});
    drain();
    ASSERT_EQ(client.totalUnreadCount(), kUnread);
    // The store file lives under the chat folder and the account name, so its rows can be counted
    // straight from SQL.
    const std::string database = fnd::Paths::chat() + "/alice/messages.db";
    auto unreadRows = [&database] { return sqlCount(database, "SELECT COUNT(*) FROM messages WHERE is_read = 0"); };

    std::vector<std::function<void()>> held;
    // While holding is alive, background tasks land in held instead of running, so the test
    // decides when the row write happens.
    HeldBackgroundTasks holding(held);
    client.markAllMessagesAsRead(kPartner);
    // The unread count is already 0, before any row is written.
    EXPECT_EQ(client.totalUnreadCount(), 0);
    // Waits, up to a limit of 5, for the client to queue the row write.
    EXPECT_TRUE(fnd::RunLoop::main().runUntil([&held] { return !held.empty(); }, 5))
        << "no background task was queued for the rows";
    drain();
    // After the main loop has run all its work, the file still shows 2500 unread rows.
    EXPECT_EQ(unreadRows(), kUnread) << "the rows were written on the main thread";

    // Running the held tasks by hand performs the write, here on the test's thread.
    for (const std::function<void()>& task : held)
        task();
    EXPECT_EQ(unreadRows(), 0);
    EXPECT_EQ(client.totalUnreadCount(), 0);
}

TEST_F(ChatMessagingTest, AListenerIsDroppedWhenItsOwnerLetsGo)
{
    // Added twice and then released; the client must neither keep it alive nor deliver to it
    // afterwards.
    auto shortLived = std::make_shared<RecordingListener>();
    client.addListener(shortLived);
    client.addListener(shortLived);
    shortLived.reset();
    hub->sendAs(kPartner, "alice", {{"type", 1}, {"text", "x"}});
    drain();
    // Only the fixture's listener heard the message.
    EXPECT_EQ(listener->received.size(), 1u);

    // After removal by pointer the fixture's listener hears nothing more, so its count stays at 1.
    client.removeListener(listener.get());
    hub->sendAs(kPartner, "alice", {{"type", 1}, {"text", "y"}});
    drain();
    EXPECT_EQ(listener->received.size(), 1u);
}

// A delivery is written on the client's own thread; the listener hears of it
// on the main thread, once stored, and deliveries keep their order.
TEST_F(ChatMessagingTest, ADeliveryIsStoredOffTheMainThreadAndHeardOnItInOrder)
{
    // Dispatch queues now run tasks on their own threads instead of inline, so the thread checks
    // below are meaningful.
    fnd::DispatchQueue::setRunsInline(false);
    fnd::LogCapture quiet([](const std::string&) { });
    struct ThreadListener : RecordingListener {
        void messagesDidReceive(const chat::MessageBatch& messages) override
        {
            // Stays true only while every callback runs on the thread that built the listener, the
            // test's main thread.
            onMainThread = onMainThread && std::this_thread::get_id() == mainThread;
            // Counts the stored messages at the moment of hearing. After the last batch this must
            // be 3000, so each message is stored before it is announced.
            storedWhenHeard = client->loadMessages(kPartner, "", 10000).size();
            RecordingListener::messagesDidReceive(messages);
        }
        chat::Client* client = nullptr;
        std::thread::id mainThread = std::this_thread::get_id();
        bool onMainThread = true;
        size_t storedWhenHeard = 0;
    };
    auto heard = std::make_shared<ThreadListener>();
    // The raw client pointer must be set before addListener, since the callback uses it.
    heard->client = &client;
    client.addListener(heard);
    for (int batch = 0; batch < 3; ++batch) {
        for (int index = 0; index < 1000; ++index)
            hub->sendAs(kPartner, "alice", {{"type", 1}, {"text", std::to_string(batch * 1000 + index)}});
        drain(); // one delivery of a thousand
    }
    // Storing happens off the main thread, so the test waits for all 3000, up to a limit of 10,
    // before checking.
    ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return heard->received.size() == 3000; }, 10));
    EXPECT_TRUE(heard->onMainThread);
    EXPECT_EQ(heard->storedWhenHeard, 3000u);
    // Texts were numbered batch * 1000 + index, so the received order must run from 0 to 2999.
    for (size_t index = 0; index < heard->received.size(); ++index)
        ASSERT_EQ(heard->received[index].body.text, std::to_string(index));
}

TEST_F(ChatMessagingTest, UnreadableDeliveriesAreDroppedAndTheRestKept)
{
    fnd::LogCapture quiet([](const std::string&) { });
    // An unknown type 99 and an empty sender are both unreadable; only the third delivery is kept.
    hub->sendAs(kPartner, "alice", {{"type", 99}, {"text", "unknown kind"}});
    hub->sendAs("", "alice", {{"type", 1}, {"text", "no sender"}});
    hub->sendAs(kPartner, "alice", {{"type", 1}, {"text", "good"}});
    drain();
    ASSERT_EQ(listener->received.size(), 1u);
    EXPECT_EQ(listener->received[0].body.text, "good");
}

TEST_F(ChatMessagingTest, LogOutEndsTheSessionAndAutomaticLogInWhenTheServiceIsDown)
{
    client.setIsAutoLogin(true);
    hub->setReachable(false);
    fnd::LogCapture quiet([](const std::string&) { });
    // Log-out still ends the session and turns automatic log-in off, even though the service
    // reports Unreachable.
    EXPECT_EQ(codeOf(client.logout(true)), chat::Error::Code::Unreachable);
    EXPECT_FALSE(client.isLoggedIn());
    EXPECT_FALSE(client.isAutoLogin());
    // With no session the send fails, the listener gets Failed, and nothing is stored.
    Message unsent = client.sendMessage(client.makeMessage(kPartner, chat::ConversationType::Chat,
                                                           chat::MessageBody::makeText("x")));
    drain();
    EXPECT_EQ(listener->statuses, std::vector<MessageStatus>{MessageStatus::Failed});
    EXPECT_FALSE(client.message(unsent.messageId).has_value()) << "no store without a session";
}

TEST_F(ChatMessagingTest, LeavingAChatRoomReportsTheServiceRefusal)
{
    fnd::LogCapture quiet([](const std::string&) { });
    EXPECT_EQ(codeOf(client.leaveChatRoom("room1")), chat::Error::Code::Rejected);
    // An empty room id gives InvalidInput, a code distinct from the service's Rejected.
    EXPECT_EQ(codeOf(client.leaveChatRoom("")), chat::Error::Code::InvalidInput);
}
