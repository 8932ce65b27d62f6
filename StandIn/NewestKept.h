#pragma once
#include <cstddef>
#include <deque>
#include <utility>

#include "Foundation/Value.h"

// How much NewestKept keeps: items, and their sizes added up.
struct KeptLimits {
    size_t count;
    size_t bytes;
};

// What the stand-in keeps for one receiver: the newest items, oldest first,
// at most `count` of them and `bytes` of their size. Adding past either limit
// drops the oldest; the newest always stays, however big, so an item is never
// gone before its receiver could fetch it once. A limit over all receivers
// together is SharedKept's. Not thread-safe.
template <typename Item>
class NewestKept {
public:
    explicit NewestKept(KeptLimits limits) : m_limits(limits) { }

    void add(Item item, size_t size)
    {
        add(std::move(item), size, [](const Item&) { });
    }
    // As add(), and calls `dropped(item)` for each item it drops.
    template <typename Dropped>
    void add(Item item, size_t size, Dropped dropped)
    {
        m_items.push_back({std::move(item), size});
        m_bytes += size;
        while (m_items.size() > 1 && (m_items.size() > m_limits.count || m_bytes > m_limits.bytes)) {
            dropped(oldest());
            dropOldest();
        }
    }
    void dropOldest()
    {
        m_bytes -= m_items.front().second;
        m_items.pop_front();
    }
    // Drops every item for which `matches(item)` holds.
    template <typename Matches>
    void removeIf(Matches matches)
    {
        for (auto entry = m_items.begin(); entry != m_items.end();) {
            if (!matches(entry->first)) {
                ++entry;
                continue;
            }
            m_bytes -= entry->second;
            entry = m_items.erase(entry);
        }
    }

    bool empty() const { return m_items.empty(); }
    size_t size() const { return m_items.size(); }
    const Item& oldest() const { return m_items.front().first; }
    // Calls `visit(item)` for each item, oldest first.
    template <typename Visit>
    void forEach(Visit visit) const
    {
        for (const auto& entry : m_items)
            visit(entry.first);
    }

private:
    KeptLimits m_limits;
    std::deque<std::pair<Item, size_t>> m_items;
    size_t m_bytes = 0;
};

// About the memory a value's texts take, for NewestKept: its texts' bytes and
// a few for every other part. Walks the value without copying it.
inline size_t keptSize(const fnd::Value& value)
{
    if (value.is_string())
        return value.get_ref<const std::string&>().size();
    size_t size = 8;
    if (value.is_object()) {
        for (const auto& [key, part] : value.items())
            size += key.size() + keptSize(part);
    } else if (value.is_array()) {
        for (const fnd::Value& part : value)
            size += keptSize(part);
    }
    return size;
}
