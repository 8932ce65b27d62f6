#pragma once
#include <optional>
#include <string>

namespace fnd {

// Moves a stored file that cannot be used out of the way, beside itself as
// "<path>.corrupt-<seconds>" ("-<n>" added when that name is taken), so that
// a fresh one can take its place while the old one stays for inspection.
// Whatever lies at `path` moves as it is: a folder, a link or a FIFO too.
// The new name; nullopt, with errno set, when it could not be moved.
std::optional<std::string> setAside(const std::string& path);

} // namespace fnd
