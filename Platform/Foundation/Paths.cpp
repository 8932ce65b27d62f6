/*
 * Chooses the data folder lazily under a mutex and builds each standard sub-folder path from it,
 * creating the folder again on every call. The root comes from setRoot, or else from an
 * environment variable, or else from a folder under the user's home. setRoot bumps an atomic
 * generation counter. On its first call it registers a process reset that returns the root to the
 * environment's choice.
 */
#include "Foundation/Paths.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <pwd.h>
#include <unistd.h>

#include "Foundation/Log.h"
#include "Foundation/ProcessReset.h"

namespace fnd {

namespace {

std::mutex g_mutex;
std::string g_root; // empty: not chosen yet
std::atomic<uint64_t> g_rootGeneration {0};

std::string homeFolder()
{
    // An empty HOME counts as unset; the password database comes next, and /tmp is used when
    // neither gives a folder.
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir)
        return entry->pw_dir;
    return "/tmp";
}

std::string defaultRoot()
{
    if (const char* chosen = std::getenv("LANJING_HOME"); chosen && *chosen)
        return chosen;
    return homeFolder() + "/.local/share/lanjing";
}

// Returns `path` after making sure it exists; a folder that cannot be made is
// logged and still returned, so the caller's own file operation reports the failure.
std::string ensured(const std::string& path)
{
    std::error_code error;
    std::filesystem::create_directories(path, error);
    if (error)
        logf("Paths: cannot create %s: %s", path.c_str(), error.message().c_str());
    return path;
}

std::string rootPath()
{
    std::lock_guard lock(g_mutex);
    // Empty means unchosen, so after setRoot("") the next call reads the environment again.
    if (g_root.empty())
        g_root = defaultRoot();
    return g_root;
}

} // namespace

std::string Paths::root() { return ensured(rootPath()); }
std::string Paths::documents() { return ensured(rootPath() + "/Documents"); }
std::string Paths::caches() { return ensured(rootPath() + "/Library/Caches"); }
std::string Paths::preferences() { return ensured(rootPath() + "/Library/Preferences"); }
std::string Paths::chat() { return ensured(rootPath() + "/Library/Chat"); }

std::string Paths::resources()
{
    if (const char* overridden = std::getenv("LANJING_RESOURCES"); overridden && *overridden)
        return overridden;
    // LANJING_SOURCE_DIR is fixed when the program is built, so this path does not follow the data
    // root.
    return std::string(LANJING_SOURCE_DIR) + "/Source";
}

void Paths::setRoot(const std::string& path)
{
    [[maybe_unused]] static const bool registered = ProcessReset::add("data folder", [] { setRoot(""); });
    std::lock_guard lock(g_mutex);
    g_root = path;
    // Bumped even when the path is unchanged, so every setRoot call counts as a change.
    ++g_rootGeneration;
}

uint64_t Paths::rootGeneration()
{
    return g_rootGeneration.load();
}

} // namespace fnd
