#pragma once
#include <optional>
#include <string>
#include <vector>

// A user's project search history in the user defaults, under "sear" + uid:
// texts oldest first, at most ten, no two equal (exact comparison), stored as
// typed. Users who share the device keep separate histories.
class SearchHistory {
public:
    explicit SearchHistory(std::string uid) : m_key("sear" + uid) {}

    // The stored entries; nullopt while the user has no history (never
    // searched, or cleared). Entries that are not texts are skipped.
    std::optional<std::vector<std::string>> entries() const;

    // Records a search. A new text goes last and, with ten stored, the oldest
    // goes; a text already stored changes nothing, except that the oldest of a
    // full history moves to the end. A history found holding more than ten is
    // trimmed to make room. Returns the entries now stored.
    std::vector<std::string> record(const std::string& text);

    void clear();

private:
    std::string m_key;
};
