#include "Foundation/Files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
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
    return {false, std::string(step) + ": " + std::strerror(errno)};
}

bool writeAll(int fd, const std::string& contents)
{
    size_t written = 0;
    while (written < contents.size()) {
        ssize_t count = write(fd, contents.data() + written, contents.size() - written);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        written += static_cast<size_t>(count);
    }
    return true;
}

std::string folderOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

FileRead readWholeFile(const std::string& path)
{
    Descriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.fd < 0)
        return {std::nullopt, errno};
    std::string contents;
    char buffer[65536];
    for (;;) {
        ssize_t count = read(file.fd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return {std::nullopt, errno};
        if (count == 0)
            return {std::move(contents), 0};
        contents.append(buffer, static_cast<size_t>(count));
    }
}

FileWrite writeFileAtomically(const std::string& path, const std::string& contents)
{
    std::string temporary = path + ".tmp-XXXXXX";
    FileWrite result;
    {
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
    if (result.ok && std::rename(temporary.c_str(), path.c_str()) != 0)
        result = failed("rename");
    if (!result.ok) {
        unlink(temporary.c_str());
        return result;
    }
    // The rename itself reaches the disk only once the folder is flushed.
    Descriptor folder(open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.fd < 0 || fsync(folder.fd) != 0)
        return failed("flush folder");
    return result;
}

} // namespace fnd
