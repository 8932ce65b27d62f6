/*
 * Keeps each user's search texts in the user defaults as an array of strings, read afresh on every
 * call and rewritten whole when a text is recorded.
 */
#include "Projects/SearchHistory.h"

#include <algorithm>
#include "Foundation/UserDefaults.h"

namespace {

constexpr size_t kLimit = 10;

} // namespace

std::optional<std::vector<std::string>> SearchHistory::entries() const
{
    fnd::Value stored = fnd::UserDefaults::standard().objectForKey(m_key);
    if (stored.is_null())
        return std::nullopt;
    std::vector<std::string> texts;
    // A stored value that is not an array gives an empty history rather than nullopt.
    for (const fnd::Value& entry : stored.is_array() ? stored : fnd::Value::array()) {
        if (entry.is_string())
            texts.push_back(entry.get<std::string>());
    }
    return texts;
}

std::vector<std::string> SearchHistory::record(const std::string& text)
{
    std::vector<std::string> texts = entries().value_or(std::vector<std::string>{});
    std::vector<std::string> kept = texts;
    // With a..j stored, recording k drops a and stores b..k; recording a drops a, finds no a and
    // stores b..j then a; recording c returns a..j unchanged and writes nothing.
    while (kept.size() >= kLimit)
        kept.erase(kept.begin());
    if (std::find(kept.begin(), kept.end(), text) != kept.end())
        return texts;
    kept.push_back(text);
    fnd::Value stored = fnd::Value::array();
    for (const std::string& entry : kept)
        stored.push_back(entry);
    fnd::UserDefaults::standard().setObject(stored, m_key);
    return kept;
}

void SearchHistory::clear()
{
    fnd::UserDefaults::standard().removeObjectForKey(m_key);
}
