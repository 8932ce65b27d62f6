/*
 * Puts a non-empty folder where the file was, so renames onto that path fail, and removes it all
 * on destruction.
 */
#include "support/RefusedWrites.h"

#include <filesystem>
#include <fstream>

RefusedWrites::RefusedWrites(std::string path)
    : m_path(std::move(path))
{
    std::filesystem::remove(m_path);
    std::filesystem::create_directory(m_path);
    std::ofstream(m_path + "/keeps-the-folder-busy") << "x";
}

RefusedWrites::~RefusedWrites()
{
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}
