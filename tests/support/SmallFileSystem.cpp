/*
 * Mounts a size-limited tmpfs over a folder for the object's life and moves it into the states a
 * test needs. fill() makes it full by appending to one filler file until writes fail, and empty()
 * unlinks that file again. setReadOnly() makes it read-only or writable by remounting with the
 * same size and mode. Failures are kept as text in m_why rather than thrown, so a test can check
 * isMounted() and skip.
 */
#include "support/SmallFileSystem.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/mount.h>
#include <unistd.h>
#include <vector>

namespace {

// The filler sits at the mount's root, so fill() and empty() always name the same file.
std::string filler(const std::string& folder) { return folder + "/.filler"; }

} // namespace

SmallFileSystem::SmallFileSystem(std::string folder, size_t bytes)
    : m_folder(std::move(folder))
    , m_bytes(bytes)
{
    std::error_code ignored;
    std::filesystem::create_directories(m_folder, ignored);
    const std::string options = "size=" + std::to_string(m_bytes) + ",mode=0700";
    if (::mount("tmpfs", m_folder.c_str(), "tmpfs", 0, options.c_str()) != 0) {
        m_why = "a tmpfs cannot be mounted here: " + std::string(std::strerror(errno));
        return;
    }
    m_mounted = true;
}

SmallFileSystem::~SmallFileSystem()
{
    if (m_mounted)
        ::umount2(m_folder.c_str(), MNT_DETACH);
}

void SmallFileSystem::fill()
{
    const int file = ::open(filler(m_folder).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    // When the file cannot be opened, fill() does nothing and leaves no error in why().
    if (file < 0)
        return;
    const std::vector<char> block(4096, 'x');
    // Whole blocks, then single bytes into the last partial one.
    while (::write(file, block.data(), block.size()) > 0) {
    }
    // Once a whole 4096-byte block no longer fits, one-byte writes use up what is left, so the
    // file system ends with no free byte.
    while (::write(file, block.data(), 1) > 0) {
    }
    ::close(file);
}

void SmallFileSystem::empty() { ::unlink(filler(m_folder).c_str()); }

bool SmallFileSystem::setReadOnly(bool readOnly)
{
    const std::string options = "size=" + std::to_string(m_bytes) + ",mode=0700";
    // The size option is passed again so the remount keeps the same limit; without MS_RDONLY the
    // remount makes it writable again.
    const unsigned long flags = MS_REMOUNT | (readOnly ? MS_RDONLY : 0);
    if (::mount("tmpfs", m_folder.c_str(), "tmpfs", flags, options.c_str()) == 0)
        return true;
    m_why = "the remount failed: " + std::string(std::strerror(errno));
    return false;
}
