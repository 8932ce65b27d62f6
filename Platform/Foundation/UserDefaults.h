#pragma once
#include <mutex>
#include <optional>
#include <string>
#include "Foundation/Value.h"

// The application's small persistent settings: Values under text keys, kept in
// one JSON file in the preferences folder (fnd::Paths). Every change rewrites
// the file atomically, so a crash leaves either the old or the new file whole.
// A file that cannot be read is set aside as "<file>.corrupt-<seconds>" with
// one log line, and the store starts empty.
//
// The store follows Paths::root(): after setRoot() the next call reads the file
// of the new folder. Safe to call from any thread.
//
// After every change through setObject() or removeObjectForKey(), the store
// posts kUserDefaultsDidChange through the default notification centre, on the
// thread that made the change, with the store as object and {"key": key} as
// userInfo, so what keeps a value read from here hears of every write.
namespace fnd {

inline constexpr const char* kUserDefaultsDidChange = "UserDefaultsDidChange";

class UserDefaults {
public:
    static UserDefaults& standard();

    // The stored value, or null when the key is absent.
    Value objectForKey(const std::string& key);
    // A stored text as it is, a stored number or bool in its text form; nullopt
    // for an absent key or any other kind of value.
    std::optional<std::string> stringForKey(const std::string& key);
    // The stored value through the shared coercions (0 / false when absent).
    long integerForKey(const std::string& key);
    double doubleForKey(const std::string& key);
    bool boolForKey(const std::string& key);
    // The stored array, or an empty array when the key is absent or holds another kind.
    Value arrayForKey(const std::string& key);

    // Stores `value` under `key` and writes the file; a null value removes the key.
    void setObject(const Value& value, const std::string& key);
    void removeObjectForKey(const std::string& key);

    // The file this store reads and writes under the current root.
    static std::string filePath();

private:
    UserDefaults() = default;
    // Both expect m_mutex to be held.
    void loadIfNeeded();
    void save();
    // Called without m_mutex held: observers may read the store.
    void postChange(const std::string& key);

    std::mutex m_mutex;
    std::string m_loadedPath; // the file m_values came from; empty before the first read
    Value m_values = Value::object();
};

} // namespace fnd
