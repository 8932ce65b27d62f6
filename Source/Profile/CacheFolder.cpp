#include "Profile/CacheFolder.h"

#include <filesystem>
#include <system_error>
#include <vector>
#include <sys/stat.h>

#include "Foundation/Log.h"
#include "Foundation/Paths.h"
#include "Foundation/ProcessReset.h"

namespace {

namespace fs = std::filesystem;

std::string& overridePath()
{
    static std::string path;
    [[maybe_unused]] static const bool registered = fnd::ProcessReset::add("cache folder", [] { path.clear(); });
    return path;
}

// The size an entry records for itself; a link's own size, never its target's.
int64_t ownSize(const fs::path& entry)
{
    struct stat status {};
    if (::lstat(entry.c_str(), &status) != 0)
        return 0;
    return static_cast<int64_t>(status.st_size);
}

bool isEmptyFolder(const fs::path& folder)
{
    std::error_code error;
    if (!fs::exists(fs::symlink_status(folder, error)))
        return true;
    return fs::is_empty(folder, error) && !error;
}

} // namespace

std::string CacheFolder::path()
{
    return overridePath().empty() ? fnd::Paths::caches() : overridePath();
}

void CacheFolder::setPath(const std::string& path)
{
    overridePath() = path;
}

int64_t CacheFolder::sizeInBytes()
{
    const fs::path folder = path();
    std::error_code error;
    if (!fs::is_directory(fs::symlink_status(folder, error)))
        return 0;
    int64_t total = 0;
    // The iterator descends into real folders only, never through a link.
    fs::recursive_directory_iterator walk(folder, fs::directory_options::skip_permission_denied, error);
    for (const fs::recursive_directory_iterator end; !error && walk != end; walk.increment(error))
        total += ownSize(walk->path());
    if (error)
        fnd::log("cache size: stopped walking " + folder.string() + ": " + error.message());
    return total;
}

float CacheFolder::sizeInMegabytes()
{
    return static_cast<float>(static_cast<double>(sizeInBytes()) / 1048576.0);
}

bool CacheFolder::clear()
{
    const fs::path folder = path();
    fnd::log("cachpath = " + folder.string());
    std::error_code error;
    // A folder that is itself a link is not walked: its target lies elsewhere.
    if (!fs::is_directory(fs::symlink_status(folder, error)))
        return isEmptyFolder(folder);
    std::vector<fs::path> entries;
    fs::directory_iterator listing(folder, error);
    for (const fs::directory_iterator end; !error && listing != end; listing.increment(error))
        entries.push_back(listing->path());
    for (const fs::path& entry : entries) {
        std::error_code removal;
        // remove_all takes a link away as a link and never descends through one.
        fs::remove_all(entry, removal);
        if (removal)
            fnd::log("cache clearing: " + entry.string() + ": " + removal.message());
    }
    return isEmptyFolder(folder);
}
