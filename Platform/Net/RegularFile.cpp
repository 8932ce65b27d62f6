/*
 * Opens the path without following a final link and without blocking, then checks through the open
 * descriptor that it is a regular file no larger than the cap. It reads at most the stated size
 * plus one probe byte. Every outcome comes back as a RegularFileRead, and only a missing file sets
 * missing.
 */
#include "Net/RegularFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace net {

namespace {

// Closes the descriptor on every return path below.
struct Descriptor {
    int fd = -1;
    explicit Descriptor(int value) : fd(value) {}
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
};

RegularFileRead problem(std::string text)
{
    return {std::nullopt, false, std::move(text)};
}

} // namespace

RegularFileRead readRegularFile(const std::string& path, uint64_t maximumBytes)
{
    // Non-blocking, so that opening a FIFO does not wait for a writer.
    Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (file.fd < 0) {
        if (errno == ENOENT)
            return {std::nullopt, true, "no such file"};
        return problem(errno == ELOOP ? "a link, not a file" : std::strerror(errno));
    }
    struct stat status {};
    // fstat on the open descriptor checks the very file that will be read, not whatever the path
    // names later.
    if (::fstat(file.fd, &status) != 0)
        return problem(std::strerror(errno));
    if (!S_ISREG(status.st_mode))
        return problem("not a regular file");
    if (static_cast<uint64_t>(status.st_size) > maximumBytes)
        return problem("larger than " + std::to_string(maximumBytes) + " bytes");
    std::string contents(static_cast<size_t>(status.st_size), '\0');
    size_t filled = 0;
    // One byte past the stated size tells a file that grew meanwhile.
    char past = 0;
    // Example: a stated size of 3 fills three bytes, then one more read lands in past; 0 ends the
    // loop, while any byte there means growth. A file that shrank ends early and is cut to what
    // was read.
    while (true) {
        char* into = filled < contents.size() ? contents.data() + filled : &past;
        const size_t room = filled < contents.size() ? contents.size() - filled : 1;
        const ssize_t count = ::read(file.fd, into, room);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return problem(std::strerror(errno));
        if (count == 0)
            break;
        if (filled >= contents.size())
            return problem("it grew while it was read");
        filled += static_cast<size_t>(count);
    }
    contents.resize(filled);
    return {std::move(contents), false, {}};
}

} // namespace net
