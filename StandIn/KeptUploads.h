#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

// A file someone uploaded (head portrait, business card), served back from memory.
struct Upload {
    std::string contentType;
    std::string content;
};

// The files clients uploaded, within one budget over all of them: past it, the
// oldest upload goes first, whoever sent it; the newest always stays. A name
// whose upload has gone is simply not served any more. Not thread-safe.
class KeptUploads {
public:
    static constexpr size_t kBudgetBytes = 32 * 1024 * 1024;

    explicit KeptUploads(size_t budgetBytes = kBudgetBytes) : m_budgetBytes(budgetBytes) { }

    // Keeps `upload` under `name`, in place of every upload whose name starts
    // with `replacing` (an owner's earlier one of the same kind).
    void keep(const std::string& name, Upload upload, std::string_view replacing)
    {
        for (auto earlier = m_uploads.lower_bound(replacing);
             earlier != m_uploads.end() && earlier->first.starts_with(replacing);)
            earlier = drop(earlier);
        if (auto same = m_uploads.find(name); same != m_uploads.end())
            drop(same);
        m_bytes += upload.content.size();
        m_byAge[++m_lastOrder] = name;
        m_uploads[name] = {std::move(upload), m_lastOrder};
        while (m_uploads.size() > 1 && m_bytes > m_budgetBytes)
            drop(m_uploads.find(m_byAge.begin()->second));
    }

    // The upload kept under `name`, or nullptr.
    const Upload* find(std::string_view name) const
    {
        auto found = m_uploads.find(name);
        return found == m_uploads.end() ? nullptr : &found->second.upload;
    }

    size_t bytes() const { return m_bytes; }

private:
    struct Kept {
        Upload upload;
        uint64_t order = 0;
    };
    using Entries = std::map<std::string, Kept, std::less<>>;

    Entries::iterator drop(Entries::iterator entry)
    {
        m_bytes -= entry->second.upload.content.size();
        m_byAge.erase(entry->second.order);
        return m_uploads.erase(entry);
    }

    size_t m_budgetBytes;
    Entries m_uploads;
    std::map<uint64_t, std::string> m_byAge; // the names, oldest first
    size_t m_bytes = 0;
    uint64_t m_lastOrder = 0;
};
