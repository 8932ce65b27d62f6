/*
 * Keeps unsent chat text in one map for the whole process, keyed by account and conversation id
 * and made on first use inside drafts(); keep() writes or erases an entry, and draft() reads one
 * back.
 */
#include "Messages/Kit/ChatDrafts.h"

#include <map>
#include <utility>

#include "Foundation/ProcessReset.h"

namespace {

using Key = std::pair<std::string, std::string>; // account, conversation

std::map<Key, std::string>& drafts()
{
    static std::map<Key, std::string> kept;
    // Registered once, on the map's first use; the hook it registers empties the map whenever
    // fnd::ProcessReset runs it.
    [[maybe_unused]] static const bool registered = fnd::ProcessReset::add("chat drafts", [] { kept.clear(); });
    return kept;
}

} // namespace

std::string ChatDrafts::draft(const std::string& account, const std::string& conversationId)
{
    auto found = drafts().find({account, conversationId});
    return found == drafts().end() ? std::string() : found->second;
}

void ChatDrafts::keep(const std::string& account, const std::string& conversationId, std::string text)
{
    // Erasing on empty text means a cleared draft leaves no entry behind, and draft() answers the
    // empty text for it either way.
    if (text.empty())
        drafts().erase({account, conversationId});
    else
        drafts()[{account, conversationId}] = std::move(text);
}
