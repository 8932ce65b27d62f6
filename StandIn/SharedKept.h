#pragma once
#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "NewestKept.h"

// Items kept for many receivers at once, as the push service keeps messages
// for devices and aliases. Each item is kept once however many receivers hold
// it, and all items together stay within one limit (their count, and their
// sizes with each item counted once): past it, the oldest item goes from every
// receiver that holds it, the newest always staying. Each receiver besides
// keeps only its own newest items (NewestKept), numbered from one counter so
// that it can say which it has seen. A receiver left with nothing is
// forgotten, so the receivers cost no more than the items they hold.
// Not thread-safe.
template <typename Item>
class SharedKept {
public:
    explicit SharedKept(KeptLimits total) : m_total(total) { }

    // Keeps one copy of `item`, of `size` bytes, for each of `receivers`; a
    // receiver new to the store keeps at most `limits`. Nothing for none.
    void add(Item item, size_t size, const std::vector<std::string>& receivers, KeptLimits limits)
    {
        if (receivers.empty())
            return;
        const uint64_t id = ++m_lastId;
        m_items.emplace(id, Kept {std::move(item), size, {}});
        m_bytes += size;
        for (const std::string& receiver : receivers)
            hold(receiver, id, limits);
        trim();
    }

    // Gives `to` what `from` holds, oldest first and under new numbers, and
    // forgets `from`; `to` is made with `limits` when new.
    void move(const std::string& from, const std::string& to, KeptLimits limits)
    {
        if (from == to)
            return;
        for (uint64_t id : release(from)) {
            hold(to, id, limits);
            letGo(id, from);
        }
    }

    // Forgets what `receiver` holds numbered up to `after`, then calls
    // `visit(number, item)` for the rest, oldest first.
    template <typename Visit>
    void takeAfter(const std::string& receiver, int64_t after, Visit visit)
    {
        auto found = m_receivers.find(receiver);
        if (found == m_receivers.end())
            return;
        NewestKept<Held>& held = found->second;
        while (!held.empty() && held.oldest().number <= after) {
            const uint64_t id = held.oldest().id;
            held.dropOldest();
            letGo(id, receiver);
        }
        if (held.empty()) {
            m_receivers.erase(found);
            return;
        }
        held.forEach([&](const Held& entry) {
            if (auto item = m_items.find(entry.id); item != m_items.end())
                visit(entry.number, item->second.item);
        });
    }

    // Forgets `receiver` and what only it held.
    void forget(const std::string& receiver)
    {
        for (uint64_t id : release(receiver))
            letGo(id, receiver);
    }

    size_t bytes() const { return m_bytes; }
    size_t items() const { return m_items.size(); }
    size_t receivers() const { return m_receivers.size(); }

private:
    struct Held {
        int64_t number;
        uint64_t id;
    };
    struct Kept {
        Item item;
        size_t size;
        std::vector<std::string> holders;
    };

    void hold(const std::string& receiver, uint64_t id, KeptLimits limits)
    {
        auto kept = m_items.find(id);
        if (kept == m_items.end())
            return;
        kept->second.holders.push_back(receiver);
        m_receivers.try_emplace(receiver, limits)
            .first->second.add({++m_lastNumber, id}, kept->second.size,
                               [&](const Held& dropped) { letGo(dropped.id, receiver); });
    }

    // Takes `receiver` out of the store; gives the ids it held, oldest first,
    // which it still counts among their holders.
    std::vector<uint64_t> release(const std::string& receiver)
    {
        std::vector<uint64_t> ids;
        auto found = m_receivers.find(receiver);
        if (found == m_receivers.end())
            return ids;
        found->second.forEach([&](const Held& held) { ids.push_back(held.id); });
        m_receivers.erase(found);
        return ids;
    }

    // `receiver` holds `id` no more; an item nobody holds is gone.
    void letGo(uint64_t id, const std::string& receiver)
    {
        auto kept = m_items.find(id);
        if (kept == m_items.end())
            return;
        std::vector<std::string>& holders = kept->second.holders;
        if (auto holder = std::find(holders.begin(), holders.end(), receiver); holder != holders.end())
            holders.erase(holder);
        if (!holders.empty())
            return;
        m_bytes -= kept->second.size;
        m_items.erase(kept);
    }

    void trim()
    {
        while (m_items.size() > 1 && (m_items.size() > m_total.count || m_bytes > m_total.bytes)) {
            auto oldest = m_items.begin();
            for (const std::string& receiver : oldest->second.holders) {
                auto held = m_receivers.find(receiver);
                if (held == m_receivers.end())
                    continue;
                held->second.removeIf([id = oldest->first](const Held& entry) { return entry.id == id; });
                if (held->second.empty())
                    m_receivers.erase(held);
            }
            m_bytes -= oldest->second.size;
            m_items.erase(oldest);
        }
    }

    KeptLimits m_total;
    std::map<uint64_t, Kept> m_items; // by id: oldest first
    std::map<std::string, NewestKept<Held>> m_receivers;
    size_t m_bytes = 0;
    uint64_t m_lastId = 0;
    int64_t m_lastNumber = 0;
};
