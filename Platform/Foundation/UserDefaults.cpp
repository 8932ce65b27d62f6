/*
 * Backs the settings store with one JSON file. Each public call takes the mutex, loads the file of
 * the current preferences folder when it has not read that folder yet, then reads or changes the
 * in-memory object. Changes go through save(), which rewrites the whole object atomically, or,
 * while writes are held, only marks it changed for writeHeldChanges(). A file that is missing
 * leaves the store empty; any other unreadable file is renamed aside first. Change notices are
 * posted after the lock is released.
 */
#include "Foundation/UserDefaults.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "Foundation/Files.h"
#include "Foundation/Log.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/Paths.h"
#include "Foundation/ProcessReset.h"
#include "Foundation/SetAside.h"

namespace fnd {

namespace {

// What the application keeps here is a few kilobytes; anything near this is
// not a file it wrote.
constexpr size_t kMaxFileBytes = 1 << 20;

// Moves an unreadable file out of the way, keeping it for inspection.
void setAside(const std::string& path, const char* reason)
{
    // Both overloads are found here; the one-argument call picks the one from SetAside.h.
    if (std::optional<std::string> aside = fnd::setAside(path))
        logf("UserDefaults: %s is unreadable (%s); set aside as %s, starting empty", path.c_str(), reason, aside->c_str());
    else
        logf("UserDefaults: %s is unreadable (%s) and could not be set aside: %s; starting empty", path.c_str(), reason,
             std::strerror(errno));
}

// A writer killed between creating its temporary file and renaming it leaves
// the temporary behind; the file itself is still whole.
void removeLeftoverTemporaries(const std::string& path)
{
    std::filesystem::path file(path);
    // For "defaults.json" this matches "defaults.json.tmp-" followed by anything.
    std::string prefix = file.filename().string() + ".tmp-";
    std::error_code error;
    std::filesystem::directory_iterator entry(file.parent_path(), error);
    // If listing the folder fails, the sweep stops quietly; leftovers only waste space.
    for (; !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
        if (entry->path().filename().string().rfind(prefix, 0) == 0) {
            std::error_code ignored;
            std::filesystem::remove(entry->path(), ignored);
        }
    }
}

} // namespace

UserDefaults& UserDefaults::standard()
{
    static UserDefaults defaults;
    // Forgets what it read; the next call reads the file of the data folder then in use.
    [[maybe_unused]] static const bool registered = ProcessReset::add("user defaults", [] {
        std::lock_guard lock(defaults.m_mutex);
        // An empty path never equals filePath(), so the next call rereads.
        defaults.m_loadedPath.clear();
        defaults.m_values = Value::object();
        defaults.m_holding = false;
        defaults.m_changedWhileHeld = false;
    });
    return defaults;
}

std::string UserDefaults::filePath() { return Paths::preferences() + "/defaults.json"; }

void UserDefaults::loadIfNeeded()
{
    std::string path = filePath();
    // The file is read once per folder, so edits made to it by anything else are not seen until
    // the path changes.
    if (path == m_loadedPath)
        return;
    // Held changes belong to the folder they were made in.
    if (m_changedWhileHeld)
        write();
    m_changedWhileHeld = false;
    m_loadedPath = path;
    // The store is emptied before reading, so every failure path below leaves it empty.
    m_values = Value::object();
    removeLeftoverTemporaries(path);

    FileRead file = readStoredFile(path, kMaxFileBytes);
    if (!file.contents) {
        // A missing file is the normal first run and is not set aside.
        if (file.error != ENOENT)
            setAside(path, file.problem.c_str());
        return;
    }
    std::optional<Value> parsed = parseJSON(*file.contents);
    if (!parsed)
        setAside(path, "not JSON");
    else if (!parsed->is_object())
        setAside(path, "not a dictionary");
    else
        m_values = std::move(*parsed);
}

bool UserDefaults::save()
{
    if (!m_holding)
        return write();
    m_changedWhileHeld = true;
    return true;
}

bool UserDefaults::write()
{
    // The replace handler stops invalid UTF-8 in stored texts from throwing during the dump.
    FileWrite written = writeFileAtomically(m_loadedPath, m_values.dump(-1, ' ', false, Value::error_handler_t::replace));
    if (!written.ok)
        logf("UserDefaults: cannot write %s: %s", m_loadedPath.c_str(), written.error.c_str());
    return written.ok;
}

Value UserDefaults::objectForKey(const std::string& key)
{
    std::lock_guard lock(m_mutex);
    loadIfNeeded();
    // at() returns a shared null for an absent key; returning by value copies it out before the
    // lock is released.
    return at(m_values, key);
}

std::optional<std::string> UserDefaults::stringForKey(const std::string& key)
{
    Value value = objectForKey(key);
    if (value.is_string() || value.is_number() || value.is_boolean())
        return textForm(value);
    return std::nullopt;
}

long UserDefaults::integerForKey(const std::string& key) { return intValue(objectForKey(key)); }
double UserDefaults::doubleForKey(const std::string& key) { return doubleValue(objectForKey(key)); }
bool UserDefaults::boolForKey(const std::string& key) { return boolValue(objectForKey(key)); }

Value UserDefaults::arrayForKey(const std::string& key)
{
    Value value = objectForKey(key);
    return value.is_array() ? value : Value::array();
}

bool UserDefaults::setObject(const Value& value, const std::string& key)
{
    // Storing null is a removal, so the file never holds null entries.
    if (value.is_null())
        return removeObjectForKey(key);
    bool written = false;
    {
        std::lock_guard lock(m_mutex);
        loadIfNeeded();
        m_values[key] = value;
        written = save();
    }
    // Posted outside the lock so that observers can call back into the store.
    postChange(key);
    return written;
}

bool UserDefaults::removeObjectForKey(const std::string& key)
{
    bool written = false;
    {
        std::lock_guard lock(m_mutex);
        loadIfNeeded();
        // Removing an absent key writes nothing and posts no notice.
        if (m_values.erase(key) == 0)
            return true;
        written = save();
    }
    postChange(key);
    return written;
}

void UserDefaults::holdWrites()
{
    std::lock_guard lock(m_mutex);
    m_holding = true;
}

void UserDefaults::writeHeldChanges()
{
    std::lock_guard lock(m_mutex);
    m_holding = false;
    // Nothing is written when nothing changed while held.
    if (m_changedWhileHeld)
        write();
    m_changedWhileHeld = false;
}

void UserDefaults::postChange(const std::string& key)
{
    NotificationCenter::defaultCenter().post(kUserDefaultsDidChange, this, Value {{"key", key}});
}

} // namespace fnd
