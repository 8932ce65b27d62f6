/*
 * Gives the application its view of the current account's chats: listing, reading, marking read
 * and deleting conversations and messages, building outgoing messages, keeping their pictures on
 * disk, and holding the listeners it tells. Each call first takes the current session or store,
 * and answers empty, nullopt, zero or false when there is none. Reads go straight to the session's
 * message store. Marking given messages read runs on the client's serial queue, which is made on
 * first use.
 */
#include "Chat/Client.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "Chat/ChatListener.h"
#include "Chat/ClientSession.h"
#include "Chat/Store.h"
#include "Foundation/Clock.h"
#include "Foundation/Files.h"
#include "Foundation/DispatchQueue.h"
#include "Foundation/Log.h"
#include "Foundation/Paths.h"
#include "Foundation/PercentEscaping.h"
#include "Foundation/RunLoop.h"
#include "Graphics/Image.h"

namespace chat {

namespace {

constexpr double kPictureQuality = 0.8;

} // namespace

fnd::Value sessionForm(const std::string& username, const std::string& token)
{
    return fnd::Value{{"username", username}, {"token", token}};
}

// Clock seconds times 1000, rounded to the nearest: a clock reading of 12.3456 s gives 12346 ms.
int64_t nowMilliseconds() { return static_cast<int64_t>(std::llround(fnd::Clock::current().now() * 1000)); }

std::string accountFolder(const std::string& username)
{
    const std::string name = fnd::percentEscaped(username, fnd::KeptBytes::FileName);
    // An escaped name that comes out empty still gets a folder of its own, "%". No escaped name
    // can equal it, since every escaped byte is written as "%" followed by two more characters.
    return fnd::Paths::chat() + "/" + (name.empty() ? "%" : name);
}

std::vector<Conversation> Client::getAllConversations() const
{
    std::shared_ptr<Session> current = session();
    return current ? current->messages->conversations() : std::vector<Conversation>{};
}

// With createIfNotExist the store is first asked to ensure the conversation, with an empty object
// as its data. The conversation is then read back from the store in both cases.
std::optional<Conversation> Client::getConversation(const std::string& conversationId, ConversationType type,
                                                    bool createIfNotExist)
{
    std::shared_ptr<Store> current = store();
    if (!current || conversationId.empty())
        return std::nullopt;
    if (createIfNotExist)
        current->ensureConversation(conversationId, type, fnd::Value::object());
    return current->conversation(conversationId);
}

bool Client::deleteConversation(const std::string& conversationId, bool deleteMessages)
{
    std::shared_ptr<Store> current = store();
    return current && current->deleteConversation(conversationId, deleteMessages);
}

long Client::totalUnreadCount() const
{
    std::shared_ptr<Session> current = session();
    return current ? current->messages->totalUnreadCount() : 0;
}

std::vector<Message> Client::loadMessages(const std::string& conversationId, const std::string& beforeMessageId,
                                          int count) const
{
    std::shared_ptr<Session> current = session();
    return current ? current->messages->messages(conversationId, beforeMessageId, count) : std::vector<Message>{};
}

std::optional<Message> Client::message(const std::string& messageId) const
{
    std::shared_ptr<Session> current = session();
    return current ? current->messages->message(messageId) : std::nullopt;
}

void Client::markMessageAsRead(const std::string& conversationId, const std::string& messageId)
{
    if (std::shared_ptr<Store> current = store())
        current->markMessageAsRead(conversationId, messageId);
}

// The task captures the session's message store rather than the session, so the marking still runs
// if the session ends before the queue reaches it.
void Client::markMessagesAsRead(const std::string& conversationId, std::vector<std::string> messageIds)
{
    if (std::shared_ptr<Session> current = session())
        queue().async([messages = current->messages, conversationId, messageIds = std::move(messageIds)] {
            messages->markRead(conversationId, messageIds);
        });
}

void Client::markAllMessagesAsRead(const std::string& conversationId)
{
    // The queued task passes an empty id list to markRead. Separately, the store is told on this
    // thread to mark everything read.
    if (std::shared_ptr<Session> session = this->session())
        queue().async([messages = session->messages, conversationId] { messages->markRead(conversationId, {}); });
    std::shared_ptr<Store> current = store();
    const int64_t lastSeq = current ? current->markAllMessagesAsRead(conversationId) : 0;
    // A last sequence of zero or less, which is also what no store gives, means there is no read
    // mark to write.
    if (lastSeq <= 0)
        return;
    // Written once this turn of the loop is over: the frame being prepared
    // (a chat's first) never shares the processor with the rows.
    fnd::RunLoop::main().after(0, [current, conversationId, lastSeq] {
        // The captured store stays alive until the write runs, even if the client moves to another
        // session meanwhile.
        current->writeReadMark(conversationId, lastSeq);
    });
}

bool Client::deleteMessage(const std::string& conversationId, const std::string& messageId)
{
    std::shared_ptr<Store> current = store();
    return current && current->deleteMessage(conversationId, messageId);
}

void Client::deleteAllMessages(const std::string& conversationId)
{
    if (std::shared_ptr<Store> current = store())
        current->deleteAllMessages(conversationId);
}

// A message built here is outgoing, pending and already read, from the client's own user. The
// destination serves as both its conversation id and its recipient. An ext that is not an object,
// such as null, is replaced by an empty object.
Message Client::makeMessage(const std::string& to, ConversationType type, MessageBody body, fnd::Value ext) const
{
    Message message;
    message.messageId = makeMessageId();
    message.conversationId = to;
    message.chatType = type;
    message.from = m_username;
    message.to = to;
    message.direction = MessageDirection::Send;
    message.status = MessageStatus::Pending;
    message.isRead = true;
    message.timestamp = nowMilliseconds();
    message.body = std::move(body);
    message.ext = fnd::isObject(ext) ? std::move(ext) : fnd::Value::object();
    return message;
}

// The picture is written under the session folder's "pictures" directory, named by a fresh message
// id. A failure to create the directory is ignored here; the write that follows then fails and is
// logged. The result is nullopt with no session, an empty encoding or a failed write.
std::optional<MessageBody> Client::imageBody(const gfx::Image& image) const
{
    std::shared_ptr<Session> session = this->session();
    if (!session)
        return std::nullopt;
    const std::string path = session->folder + "/pictures/" + makeMessageId() + ".jpg";
    std::string bytes = image.encodeJPEG(kPictureQuality);
    std::error_code ignored;
    std::filesystem::create_directories(session->folder + "/pictures", ignored);
    if (bytes.empty() || !fnd::writeFileAtomically(path, bytes).ok) {
        fnd::log("chat: the picture could not be kept for sending");
        return std::nullopt;
    }
    return MessageBody::makeImage(path, image.size().width, image.size().height);
}

// An empty batch tells nobody.
void Client::announce(const MessageBatch& fresh)
{
    if (fresh->empty())
        return;
    // How long the newest took from the service to this client (both clocks are wall clocks).
    fnd::logf("chat: %zu message(s) arrived, the newest %lld ms after the service stamped it", fresh->size(),
              static_cast<long long>(nowMilliseconds() - fresh->back().timestamp));
    // Every listener is told the same batch by reference, synchronously, through notify.
    notify([&fresh](ChatListener& listener) { listener.messagesDidReceive(fresh); });
}

// Made on first use. Every task this client queues runs on this one serial queue, one after
// another in the order queued.
fnd::DispatchQueue& Client::queue()
{
    if (!m_queue)
        m_queue = fnd::DispatchQueue::createSerial("chat client");
    return *m_queue;
}

// A null listener, or one already held, is ignored, so each is told once per event. Only a weak
// reference is kept, so the client never keeps a listener alive.
void Client::addListener(const std::shared_ptr<ChatListener>& listener)
{
    if (!listener)
        return;
    for (const auto& held : m_listeners)
        if (held.lock() == listener)
            return;
    m_listeners.push_back(listener);
}

// Besides the given listener, every entry whose listener is already gone is dropped on the way.
void Client::removeListener(const ChatListener* listener)
{
    std::erase_if(m_listeners, [listener](const std::weak_ptr<ChatListener>& held) {
        auto alive = held.lock();
        return !alive || alive.get() == listener;
    });
}

} // namespace chat
