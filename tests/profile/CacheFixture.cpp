/*
 * Builds the on-disk caches folder that the cache tests measure and clear. writeBytes fills files
 * of set sizes. The constructor lays out two real files inside, a 5 MiB file and a folder holding
 * another 5 MiB file outside, plus links from inside to those two outside things. Only after that
 * does it point CacheFolder at the folder. pointAtLinkToFolder re-points CacheFolder through a
 * directory link. entriesLeft counts what remains at the top level after clearing.
 */
#include "profile/CacheFixture.h"

#include <filesystem>
#include <fstream>

#include "Profile/CacheFolder.h"

namespace fs = std::filesystem;

void writeBytes(const std::string& path, int64_t bytes)
{
    std::ofstream file(path, std::ios::binary);
    const std::string block(4096, 'x');
    // Writes in 4096-byte blocks and trims the last one. 1 MiB is exactly 256 full blocks, while
    // 100 bytes is a single write of min(4096, 100) = 100. Zero bytes writes nothing but still
    // leaves an empty file.
    for (int64_t written = 0; written < bytes; written += static_cast<int64_t>(block.size()))
        file.write(block.data(), static_cast<std::streamsize>(std::min<int64_t>(block.size(), bytes - written)));
}

CacheFixture::CacheFixture(const std::string& dataFolder)
    : m_root(dataFolder + "/cache-fixture")
    , m_folder(m_root + "/Caches")
    , m_outsideFile(m_root + "/outside.bin")
    , m_outsideFolder(m_root + "/outside-folder")
{
    fs::create_directories(m_folder + "/images/thumbs");
    fs::create_directories(m_outsideFolder);
    writeBytes(m_folder + "/page.bin", 1024 * 1024);
    writeBytes(m_folder + "/images/thumbs/t.bin", 512 * 1024);
    writeBytes(m_outsideFile, 5 * 1024 * 1024);
    writeBytes(m_outsideFolder + "/kept.bin", 5 * 1024 * 1024);
    // These links point outside the folder. Their targets' 5 MiB each must not count toward the
    // folder's size and must survive clearing.
    fs::create_symlink(m_outsideFile, m_folder + "/link-to-file");
    fs::create_directory_symlink(m_outsideFolder, m_folder + "/images/link-to-folder");
    // Set last, so CacheFolder is pointed at the folder only once its contents exist.
    CacheFolder::setPath(m_folder);
}

void CacheFixture::pointAtLinkToFolder()
{
    const std::string link = m_root + "/Caches-link";
    // The non-error_code overload throws if the link already exists, so this can be called only
    // once per fixture.
    fs::create_directory_symlink(m_folder, link);
    CacheFolder::setPath(link);
}

size_t CacheFixture::entriesLeft() const
{
    size_t count = 0;
    // directory_iterator lists only the folder's direct entries, not recursively. It throws if the
    // folder itself is missing.
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(m_folder))
        ++count;
    return count;
}
