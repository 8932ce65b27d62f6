#pragma once
#include <cstdint>
#include <optional>
#include <string>

// Reading a stored file only when it is a regular file within a size cap:
// never through a link (a link to /dev/zero would never end), never waiting
// on a FIFO, never holding more than the cap, even for a file that grows while
// it is read. Any thread.
namespace net {

struct RegularFileRead {
    std::optional<std::string> contents; // nullopt when not read
    bool missing = false;                // no such file: nothing to set aside
    std::string problem;                 // why it was not read, for the log
};

[[nodiscard]] RegularFileRead readRegularFile(const std::string& path, uint64_t maximumBytes);

} // namespace net
