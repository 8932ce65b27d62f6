#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

#include "NewestKept.h"

// The service's first answer (its time stamp) to each of one sender's newest
// message ids. A client whose reply was lost sends the same message again;
// the service finds the id here, answers as it did the first time and keeps
// nothing twice. Only the newest kLimits ids are remembered, so a sender
// cannot make the service hold more; a resend comes within seconds, long
// before its id could be pushed out. Not thread-safe.
class FirstAnswers {
public:
    static constexpr KeptLimits kLimits {1000, 64 * 1024};

    std::optional<int64_t> find(const std::string& id) const
    {
        auto found = m_stamps.find(id);
        return found == m_stamps.end() ? std::nullopt : std::optional<int64_t>(found->second);
    }

    void remember(const std::string& id, int64_t stamp)
    {
        if (!m_stamps.emplace(id, stamp).second)
            return;
        m_order.add(id, id.size(), [this](const std::string& dropped) { m_stamps.erase(dropped); });
    }

private:
    NewestKept<std::string> m_order {kLimits};
    std::unordered_map<std::string, int64_t> m_stamps;
};
