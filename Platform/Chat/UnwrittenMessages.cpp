#include "Chat/UnwrittenMessages.h"

namespace chat {

void UnwrittenMessages::keep(const std::shared_ptr<const Message>& message)
{
    std::lock_guard lock(m_mutex);
    m_messages[message->messageId] = message;
}

void UnwrittenMessages::written(const std::shared_ptr<const Message>& message)
{
    std::lock_guard lock(m_mutex);
    auto found = m_messages.find(message->messageId);
    if (found != m_messages.end() && found->second == message)
        m_messages.erase(found);
}

std::shared_ptr<const Message> UnwrittenMessages::find(const std::string& messageId) const
{
    std::lock_guard lock(m_mutex);
    auto found = m_messages.find(messageId);
    return found == m_messages.end() ? nullptr : found->second;
}

} // namespace chat
