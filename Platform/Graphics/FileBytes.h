#pragma once
#include <optional>
#include <string>

namespace gfx {

// The whole content of a regular file; nothing for a missing or unreadable
// file or a directory. Never throws.
std::optional<std::string> readFileBytes(const std::string& path);

} // namespace gfx
