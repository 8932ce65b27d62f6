/*
 * Keeps a session's messages in a Store and covers for writes the store could not make. Messages
 * and updates not yet written wait in m_unwritten, and every read (message, messages,
 * conversations, totalUnreadCount) lays those waiting writes over what the store returns.
 * writeWaiting retries the writes and opens the store if it is missing. receive drops duplicates
 * and returns the truly new messages together with whether anything still waits. The store pointer
 * can be swapped under m_storeMutex, so each method takes one copy through store() and uses only
 * that.
 */
#include "Chat/SessionStore.h"

#include <algorithm>
#include <unordered_map>

namespace chat {

SessionStore::SessionStore(std::string path)
    : m_path(std::move(path))
    , m_store(Store::open(m_path))
{
}

std::shared_ptr<Store> SessionStore::store() const
{
    // Hands out a copy under the lock so that writeWaiting's swap cannot race a reader.
    std::lock_guard lock(m_storeMutex);
    return m_store;
}

void SessionStore::keep(std::shared_ptr<const Message> message, MessageWrite::Kind kind)
{
    m_unwritten.keep({kind, std::move(message)});
}

bool SessionStore::writeWaitingTo(Store& store)
{
    const std::vector<MessageWrite> waiting = m_unwritten.waiting();
    if (waiting.empty())
        return true;
    // All waiting writes go as one batch; if it fails, none is marked written and all keep
    // waiting.
    if (!store.writeMessages(waiting))
        return false;
    // Marks exactly the snapshot that was written as done.
    m_unwritten.written(waiting);
    return true;
}

SessionStore::Writing SessionStore::writeWaiting()
{
    Writing writing;
    std::shared_ptr<Store> store = this->store();
    // Opens the store again only when there is none; `opened` tells the caller that the store has
    // just become available.
    if (!store && (store = Store::open(m_path, Store::FailureNotice::None))) {
        std::lock_guard lock(m_storeMutex);
        m_store = store;
        writing.opened = true;
    }
    if (store)
        writeWaitingTo(*store);
    // True while anything is unwritten or the store is still missing.
    writing.waits = waits();
    return writing;
}

bool SessionStore::waits() const
{
    return !m_unwritten.empty() || !store();
}

std::pair<MessageBatch, bool> SessionStore::receive(std::vector<Message> delivered)
{
    // Repeated within the delivery, or from an earlier one still waiting: not new.
    std::unordered_set<std::string> ids;
    std::erase_if(delivered, [this, &ids](const Message& message) {
        // The id is inserted before the waiting check, so `ids` holds every id delivered. Ids a,
        // b, a with b waiting leave only the first a.
        return !ids.insert(message.messageId).second || m_unwritten.find(message.messageId);
    });
    std::shared_ptr<Store> store = this->store();
    // Waiting writes must succeed first, so that the new rows do not go in ahead of them;
    // otherwise the fallback below runs.
    if (store && writeWaitingTo(*store)) {
        // insertNewMessages reports the indexes of the rows it actually added, and only those make
        // up the batch.
        if (std::optional<std::vector<size_t>> inserted = store->insertNewMessages(delivered)) {
            std::vector<Message> fresh;
            fresh.reserve(inserted->size());
            for (size_t index : *inserted)
                fresh.push_back(std::move(delivered[index]));
            return {std::make_shared<const std::vector<Message>>(std::move(fresh)), waits()};
        }
    }
    // Not written: the new ones are those the store does not hold (when it
    // can tell), and they wait, held with the batch the listeners get.
    if (store) {
        // Only available when the store is open; with no store, every remaining message counts as
        // new.
        const std::unordered_set<std::string> stored = store->storedIds({ids.begin(), ids.end()});
        std::erase_if(delivered, [&stored](const Message& message) { return stored.count(message.messageId) > 0; });
    }
    auto fresh = std::make_shared<const std::vector<Message>>(std::move(delivered));
    for (const Message& message : *fresh)
        m_unwritten.keep({MessageWrite::Kind::Insert, std::shared_ptr<const Message>(fresh, &message)});
    return {fresh, waits()};
}

void SessionStore::markRead(const std::string& conversationId, const std::vector<std::string>& messageIds)
{
    // Waiting copies are marked first, then the stored rows; an empty id list skips the store.
    m_unwritten.markRead(conversationId, {messageIds.begin(), messageIds.end()});
    if (std::shared_ptr<Store> store = this->store(); store && !messageIds.empty())
        store->markMessagesAsRead(conversationId, messageIds);
}

std::optional<Message> SessionStore::message(const std::string& messageId) const
{
    // A waiting copy is newer than the stored row, so it wins.
    if (std::shared_ptr<const Message> waiting = m_unwritten.find(messageId))
        return *waiting;
    std::shared_ptr<Store> store = this->store();
    return store ? store->message(messageId) : std::nullopt;
}

std::vector<Message> SessionStore::messages(const std::string& conversationId, const std::string& beforeMessageId,
                                            int count) const
{
    std::shared_ptr<Store> store = this->store();
    const std::vector<MessageWrite> waiting = m_unwritten.ofConversation(conversationId);
    // Nothing waits for this conversation: the store alone answers.
    if (waiting.empty())
        return store ? store->messages(conversationId, beforeMessageId, count) : std::vector<Message>{};

    // Waiting inserts come after every stored message of their time, in the
    // order they came; waiting updates are newer states of stored rows.
    std::vector<std::shared_ptr<const Message>> inserts;
    std::unordered_map<std::string, std::shared_ptr<const Message>> latest;
    for (const MessageWrite& write : waiting) {
        // Later writes overwrite earlier ones, so each id ends with its newest waiting state.
        latest[write.message->messageId] = write.message;
        if (write.kind == MessageWrite::Kind::Insert)
            inserts.push_back(write.message);
    }
    std::vector<Message> found;
    // Finds whether the boundary id is itself a waiting insert.
    auto boundary = std::find_if(inserts.begin(), inserts.end(), [&beforeMessageId](const auto& message) {
        return message->messageId == beforeMessageId;
    });
    // No boundary: the newest `count` stored rows plus every waiting insert, trimmed to `count`
    // below.
    if (beforeMessageId.empty()) {
        if (store)
            found = store->messages(conversationId, "", count);
    } else if (boundary != inserts.end()) {
        // Before a waiting message: the stored ones up to its time, and those
        // that came before it, of its time or earlier.
        const int64_t time = (*boundary)->timestamp;
        if (store)
            found = store->messagesUpTo(conversationId, time, count);
        std::vector<std::shared_ptr<const Message>> earlier;
        for (auto insert = inserts.begin(); insert != inserts.end(); ++insert)
            if ((*insert)->timestamp < time || ((*insert)->timestamp == time && insert < boundary))
                earlier.push_back(*insert);
        inserts = std::move(earlier);
    } else {
        // Before a stored message: the waiting ones of earlier times.
        std::optional<Message> bound = store ? store->message(beforeMessageId) : std::nullopt;
        if (store)
            found = store->messages(conversationId, beforeMessageId, count);
        if (bound)
            std::erase_if(inserts, [time = bound->timestamp](const auto& message) { return message->timestamp >= time; });
    }
    // Stored rows with a waiting update are shown in their newer state.
    for (Message& message : found) {
        auto newer = latest.find(message.messageId);
        if (newer != latest.end())
            message = *newer->second;
    }
    // A waiting insert written meanwhile is among the stored ones already.
    std::unordered_set<std::string> stored;
    for (const Message& message : found)
        stored.insert(message.messageId);
    for (const std::shared_ptr<const Message>& message : inserts)
        if (stored.count(message->messageId) == 0)
            found.push_back(*message);
    // The sort is stable and inserts were appended after the stored rows, so at equal times stored
    // rows come first.
    std::stable_sort(found.begin(), found.end(),
                     [](const Message& left, const Message& right) { return left.timestamp < right.timestamp; });
    // Keeps the newest `count`: five found with count 3 keep the last three; a negative count
    // keeps none.
    if (found.size() > static_cast<size_t>(std::max(count, 0)))
        found.erase(found.begin(), found.end() - std::max(count, 0));
    return found;
}

std::vector<Conversation> SessionStore::conversations() const
{
    std::shared_ptr<Store> store = this->store();
    std::vector<Conversation> result = store ? store->conversations() : std::vector<Conversation>{};
    // Waiting writes are replayed in order onto the stored conversations, creating one for a
    // conversation the store lacks.
    for (const MessageWrite& write : m_unwritten.waiting()) {
        const Message& message = *write.message;
        auto found = std::find_if(result.begin(), result.end(), [&message](const Conversation& conversation) {
            return conversation.conversationId == message.conversationId;
        });
        if (found == result.end()) {
            Conversation made;
            made.conversationId = message.conversationId;
            made.type = message.chatType;
            found = result.insert(result.end(), std::move(made));
        }
        std::optional<Message>& latest = found->latestMessage;
        if (write.kind == MessageWrite::Kind::Update) {
            // An update only refreshes the latest message if it is that same message; it never
            // changes the counts.
            if (latest && latest->messageId == message.messageId)
                latest = message;
            continue;
        }
        // An insert comes after every stored message of its time.
        if (!latest || latest->timestamp <= message.timestamp)
            latest = message;
        // Only received, unread inserts add to the unread count.
        if (message.direction == MessageDirection::Receive && !message.isRead)
            ++found->unreadMessagesCount;
    }
    return result;
}

long SessionStore::totalUnreadCount() const
{
    std::shared_ptr<Store> store = this->store();
    long total = store ? store->totalUnreadCount() : 0;
    // Adds waiting unread received inserts to the store's total, the same way conversations()
    // counts them.
    for (const MessageWrite& write : m_unwritten.waiting())
        if (write.kind == MessageWrite::Kind::Insert && write.message->direction == MessageDirection::Receive
            && !write.message->isRead)
            ++total;
    return total;
}

} // namespace chat
