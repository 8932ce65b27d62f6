#pragma once
#include <mutex>
#include <optional>
#include <string>
#include "Foundation/Value.h"

// The application's small persistent settings: Values under text keys, kept in
// one JSON file in the preferences folder (fnd::Paths). Every change rewrites
// the file atomically, so a crash leaves either the old or the new file whole.
// A file that cannot be read, or is not a regular file of at most a megabyte
// (fnd::readStoredFile), is set aside as "<file>.corrupt-<seconds>" with one
// log line, and the store starts empty.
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
    // Both return false when the file could not be written (a full disk, say):
    // the change holds in memory all the same, so reads see it for the rest of
    // the session, and it reaches the disk with the next write that succeeds.
    // A held change, or a removal of an absent key, returns true.
    bool setObject(const Value& value, const std::string& key);
    bool removeObjectForKey(const std::string& key);

    // Holding writes: changes stay in memory (reads see them, observers hear
    // of them) until writeHeldChanges() writes them all in one atomic, durable
    // write; from then on each change is written at once again. Launch holds
    // its own settings so that their disk waits come after its first frame; a
    // crash before they are written loses only them.
    void holdWrites();
    void writeHeldChanges();

    // The file this store reads and writes under the current root.
    static std::string filePath();

private:
    UserDefaults() = default;
    // These expect m_mutex to be held. save() writes the file, or notes the
    // change while writes are held; write() writes it. Both say whether
    // nothing failed.
    void loadIfNeeded();
    bool save();
    bool write();
    // Called without m_mutex held: observers may read the store.
    void postChange(const std::string& key);

    std::mutex m_mutex;
    std::string m_loadedPath; // the file m_values came from; empty before the first read
    Value m_values = Value::object();
    bool m_holding = false;
    bool m_changedWhileHeld = false;
};

} // namespace fnd
