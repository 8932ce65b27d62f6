/*
 * Keeps the message writes still waiting for the database, one entry per message id in the order
 * each id was first kept, all behind one mutex. m_byId maps each id to its entry in m_entries, so
 * an entry is found without a scan and erased in place. Callers hand new states to keep(), take a
 * copy with waiting() for writing, and report back through written(). written() removes an entry
 * only if its message is still the very state that was written.
 */
#include "Chat/UnwrittenMessages.h"

namespace chat {

void UnwrittenMessages::keep(const MessageWrite& write)
{
    std::lock_guard lock(m_mutex);
    auto found = m_byId.find(write.message->messageId);
    if (found == m_byId.end()) {
        // A new id is appended, which keeps the first-kept order.
        m_byId.emplace(write.message->messageId, m_entries.insert(m_entries.end(), write));
        return;
    }
    MessageWrite& waiting = *found->second;
    waiting.message = write.message;
    // A pending Insert is never turned into an Update: a waiting Insert followed by an Update
    // stays an Insert.
    if (write.kind == MessageWrite::Kind::Insert)
        waiting.kind = MessageWrite::Kind::Insert;
}

std::vector<MessageWrite> UnwrittenMessages::waiting() const
{
    std::lock_guard lock(m_mutex);
    return {m_entries.begin(), m_entries.end()};
}

void UnwrittenMessages::written(const std::vector<MessageWrite>& writes)
{
    std::lock_guard lock(m_mutex);
    for (const MessageWrite& write : writes) {
        auto found = m_byId.find(write.message->messageId);
        if (found == m_byId.end())
            continue;
        // The comparison is by pointer, not by content.
        if (found->second->message != write.message) {
            // A later state came while this one was written: its row is made now.
            if (write.kind == MessageWrite::Kind::Insert)
                found->second->kind = MessageWrite::Kind::Update;
            continue;
        }
        m_entries.erase(found->second);
        m_byId.erase(found);
    }
}

std::shared_ptr<const Message> UnwrittenMessages::find(const std::string& messageId) const
{
    std::lock_guard lock(m_mutex);
    auto found = m_byId.find(messageId);
    return found == m_byId.end() ? nullptr : found->second->message;
}

std::vector<MessageWrite> UnwrittenMessages::ofConversation(const std::string& conversationId) const
{
    std::lock_guard lock(m_mutex);
    std::vector<MessageWrite> result;
    for (const MessageWrite& write : m_entries)
        if (write.message->conversationId == conversationId)
            result.push_back(write);
    return result;
}

void UnwrittenMessages::markRead(const std::string& conversationId, const std::unordered_set<std::string>& messageIds)
{
    std::lock_guard lock(m_mutex);
    for (MessageWrite& write : m_entries) {
        const Message& message = *write.message;
        if (message.isRead || message.conversationId != conversationId
            || (!messageIds.empty() && messageIds.count(message.messageId) == 0))
            continue;
        // The shared Message is const and may still be held through earlier copies, so a read copy
        // replaces it. An empty id set marks every unread message in the conversation.
        auto read = std::make_shared<Message>(message);
        read->isRead = true;
        write.message = std::move(read);
    }
}

bool UnwrittenMessages::empty() const
{
    std::lock_guard lock(m_mutex);
    return m_entries.empty();
}

} // namespace chat
