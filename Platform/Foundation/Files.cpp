/*
 * Reads files whole, appends to and tightens private files, and replaces files atomically, all
 * through raw POSIX descriptors. Each public call holds its descriptor in a Descriptor guard that
 * closes it on every return path. readUpTo and writeAll loop over short and interrupted transfers.
 * openPrivate checks the opened file's type and mode before handing its descriptor out. Failures
 * come back as FileRead or FileWrite values that carry errno's text.
 */
#include "Foundation/Files.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <limits>
#include <utility>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fnd {

namespace {

// Closes the descriptor when the scope ends.
struct Descriptor {
    int fd = -1;
    explicit Descriptor(int value) : fd(value) { }
    ~Descriptor()
    {
        if (fd >= 0)
            close(fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
};

FileWrite failed(const char* step)
{
    // Must be called while errno still holds the failing step's code; the return value is built
    // before any guard in the caller closes its descriptor.
    return {false, std::string(step) + ": " + std::strerror(errno)};
}

FileRead failedRead(int error)
{
    return {std::nullopt, error, std::strerror(error)};
}

FileRead refusedRead(int error, std::string what)
{
    return {std::nullopt, error, std::move(what)};
}

FileRead tooBig(size_t maxBytes)
{
    return refusedRead(EFBIG, "larger than " + std::to_string(maxBytes) + " bytes");
}

// Reads until the end of the file or until `limit` bytes are in hand.
FileRead readUpTo(int fd, size_t limit)
{
    std::string contents;
    char buffer[65536];
    while (contents.size() < limit) {
        // Each read asks only for the room left below `limit`, so the total never passes it; with
        // no cap, the buffer size bounds each read.
        ssize_t count = read(fd, buffer, std::min(sizeof buffer, limit - contents.size()));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return failedRead(errno);
        if (count == 0)
            break;
        contents.append(buffer, static_cast<size_t>(count));
    }
    return {std::move(contents), 0, ""};
}

bool writeAll(int fd, const std::string& contents)
{
    size_t written = 0;
    while (written < contents.size()) {
        ssize_t count = write(fd, contents.data() + written, contents.size() - written);
        if (count < 0 && errno == EINTR)
            continue;
        // A write that makes no progress ends the loop as a failure instead of spinning.
        if (count <= 0)
            return false;
        written += static_cast<size_t>(count);
    }
    return true;
}

// Opens `path` with `flags`, not following a link nor waiting on a FIFO, and
// leaves it a private regular file: one made now gets 0600 whatever the umask
// took away, and one an earlier version made with a wider mode is narrowed.
// -1 with errno.
int openPrivate(const std::string& path, int flags)
{
    constexpr mode_t kPrivate = S_IRUSR | S_IWUSR;
    // O_NONBLOCK keeps the open from waiting on a FIFO; kPrivate applies only when O_CREAT makes
    // the file, and then minus the umask, which the fchmod below repairs.
    Descriptor file(open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, kPrivate));
    if (file.fd < 0)
        return -1;
    struct stat status {};
    if (fstat(file.fd, &status) != 0)
        return -1;
    if (!S_ISREG(status.st_mode)) {
        errno = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
        return -1;
    }
    // Masking with 07777 also compares the setuid, setgid and sticky bits, so any difference from
    // 0600 is reset; an already private file needs no fchmod.
    if ((status.st_mode & 07777) != kPrivate && fchmod(file.fd, kPrivate) != 0)
        return -1;
    // Leaves -1 in the guard so its destructor does not close the descriptor handed to the caller.
    return std::exchange(file.fd, -1);
}

std::string folderOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    // "a/b/c" gives "a/b", "/c" gives "/" and a bare "c" gives ".", so the folder flush has a
    // folder to open.
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

FileRead readWholeFile(const std::string& path)
{
    Descriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.fd < 0)
        return failedRead(errno);
    return readUpTo(file.fd, std::numeric_limits<size_t>::max());
}

FileRead readStoredFile(const std::string& path, size_t maxBytes)
{
    Descriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY));
    if (file.fd < 0)
        return errno == ELOOP ? refusedRead(ELOOP, "a symbolic link") : failedRead(errno);
    struct stat status {};
    if (fstat(file.fd, &status) != 0)
        return failedRead(errno);
    if (S_ISDIR(status.st_mode))
        return refusedRead(EISDIR, "a folder");
    if (!S_ISREG(status.st_mode))
        return refusedRead(EINVAL, "not a regular file");
    if (static_cast<unsigned long long>(status.st_size) > maxBytes)
        return tooBig(maxBytes);
    // One byte past the cap tells a file that grew since fstat() from one that did not.
    FileRead read = readUpTo(file.fd, std::max(maxBytes, maxBytes + 1));
    // At maxBytes equal to SIZE_MAX, maxBytes + 1 wraps to 0, and the std::max above keeps the
    // limit from reading nothing; a read error has no contents and passes through as it is.
    if (read.contents && read.contents->size() > maxBytes)
        return tooBig(maxBytes);
    return read;
}

FileWrite appendToPrivateFile(const std::string& path, const std::string& text)
{
    Descriptor file(openPrivate(path, O_WRONLY | O_APPEND | O_CREAT));
    if (file.fd < 0)
        return failed("open");
    if (!writeAll(file.fd, text))
        return failed("write");
    return {true, ""};
}

FileWrite makePrivateFile(const std::string& path, IfAbsent ifAbsent)
{
    // Without O_CREAT, a missing file fails with ENOENT, which Leave turns into success.
    const int creating = ifAbsent == IfAbsent::Create ? O_CREAT : 0;
    Descriptor file(openPrivate(path, O_RDONLY | creating));
    if (file.fd < 0 && errno == ENOENT && ifAbsent == IfAbsent::Leave)
        return {true, ""};
    if (file.fd < 0)
        return failed("open");
    return {true, ""};
}

void treatFileSizeLimitAsFullDisk()
{
    // With SIGXFSZ ignored, the oversized write returns EFBIG instead, and writeAll reports that
    // as a failed write.
    std::signal(SIGXFSZ, SIG_IGN);
}

FileWrite writeFileAtomically(const std::string& path, const std::string& contents)
{
    std::string temporary = path + ".tmp-XXXXXX";
    FileWrite result;
    {
        // mkostemp replaces the Xs in place; the guard's scope ends before the rename, so the
        // temporary is closed by then.
        Descriptor file(mkostemp(temporary.data(), O_CLOEXEC));
        if (file.fd < 0)
            return failed("create temporary");
        if (!writeAll(file.fd, contents))
            result = failed("write");
        else if (fsync(file.fd) != 0)
            result = failed("flush");
        else
            result.ok = true;
    }
    // The rename runs only after a complete write and flush, so an earlier failure leaves the old
    // file untouched.
    if (result.ok && std::rename(temporary.c_str(), path.c_str()) != 0)
        result = failed("rename");
    if (!result.ok) {
        // Removes the temporary after any failed step; its own error is ignored.
        unlink(temporary.c_str());
        return result;
    }
    // The rename itself reaches the disk only once the folder is flushed.
    Descriptor folder(open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // A failed folder flush is reported as a failure, although the new contents already sit under
    // `path`.
    if (folder.fd < 0 || fsync(folder.fd) != 0)
        return failed("flush folder");
    return result;
}

} // namespace fnd
