/*
 * Renames a stored file beside itself under a time-stamped name. It counts upward until it finds a
 * free name, then returns that name, or nullopt when the rename fails.
 */
#include "Foundation/SetAside.h"

#include <cstdio>
#include <ctime>
#include <filesystem>

#include "Foundation/Value.h"

namespace fnd {

std::optional<std::string> setAside(const std::string& path)
{
    const long now = static_cast<long>(std::time(nullptr));
    std::string aside = format("%s.corrupt-%ld", path.c_str(), now);
    std::error_code error;
    // A dangling link still takes its name.
    for (int attempt = 1; std::filesystem::exists(std::filesystem::symlink_status(aside, error)); ++attempt)
        aside = format("%s.corrupt-%ld-%d", path.c_str(), now, attempt);
    if (std::rename(path.c_str(), aside.c_str()) != 0)
        return std::nullopt;
    return aside;
}

} // namespace fnd
