/*
 * Climbs from the path toward the root until stat finds an existing entry, then judges by it: a
 * folder the process may write to means no room, and anything else means not writable.
 */
#include "Foundation/WriteFailure.h"

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fnd {

WriteFailure writeFailureUnder(const std::string& path)
{
    std::filesystem::path folder = path;
    for (;;) {
        struct stat status {};
        if (::stat(folder.c_str(), &status) == 0) {
            // A read-only mount refuses even the super-user.
            const bool writable = S_ISDIR(status.st_mode) && ::access(folder.c_str(), W_OK) == 0;
            return writable ? WriteFailure::NoRoom : WriteFailure::NotWritable;
        }
        // Any other stat error, or nothing left to climb (the root, or the empty parent of a bare
        // relative name), ends the climb as not writable.
        if (errno != ENOENT || !folder.has_relative_path())
            return WriteFailure::NotWritable;
        folder = folder.parent_path();
    }
}

} // namespace fnd
