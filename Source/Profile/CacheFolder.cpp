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

CacheFolder::Listing CacheFolder::list()
{
    const fs::path folder = path();
    fnd::log("cachpath = " + folder.string());
    Listing listing;
    std::error_code error;
    const fs::file_status status = fs::symlink_status(folder, error);
    if (!fs::exists(status))
        return listing;
    // A folder that is itself a link is not walked: its target lies elsewhere.
    if (!fs::is_directory(status)) {
        listing.complete = false;
        return listing;
    }
    // The iterator descends into real folders only, never through a link.
    fs::recursive_directory_iterator walk(folder, error);
    for (const fs::recursive_directory_iterator end; !error && walk != end; walk.increment(error))
        listing.paths.push_back(walk->path().string());
    if (error) {
        fnd::log("cache clearing: stopped listing " + folder.string() + ": " + error.message());
        listing.complete = false;
    }
    return listing;
}

bool CacheFolder::removeListed(const Listing& listing)
{
    size_t failures = 0;
    // Backwards, so a folder's contents go before the folder.
    for (auto entry = listing.paths.rbegin(); entry != listing.paths.rend(); ++entry) {
        std::error_code removal;
        // One entry at a time: a link goes as a link, a folder only when empty.
        fs::remove(*entry, removal);
        if (!removal || removal == std::errc::no_such_file_or_directory)
            continue;
        // What arrived after the listing keeps its folder; a listed entry
        // beneath that failed has counted already.
        if (removal == std::errc::directory_not_empty)
            continue;
        if (failures++ == 0)
            fnd::log("cache clearing: " + *entry + ": " + removal.message());
    }
    if (failures > 1)
        fnd::logf("cache clearing: %zu listed entries could not be removed", failures);
    return failures == 0 && listing.complete;
}

bool CacheFolder::clear()
{
    return removeListed(list());
}
