/*
 * Reads a whole regular file into a string in 64 KiB chunks. It gives nothing when the path is not
 * a regular file, when the file cannot be opened, or when a read fails partway.
 */
#include "Graphics/FileBytes.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

namespace gfx {

std::optional<std::string> readFileBytes(const std::string& path)
{
    std::error_code error;
    // The error_code overload keeps is_regular_file from throwing.
    if (!std::filesystem::is_regular_file(path, error))
        return std::nullopt;
    std::unique_ptr<std::FILE, decltype(&std::fclose)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file)
        return std::nullopt;
    std::string bytes;
    char buffer[65536];
    size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, file.get())) > 0)
        bytes.append(buffer, count);
    if (std::ferror(file.get()))
        return std::nullopt;
    return bytes;
}

} // namespace gfx
