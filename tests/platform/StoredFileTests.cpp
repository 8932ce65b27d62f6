#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include "Foundation/Files.h"
#include "TestFolder.h"

namespace {

constexpr size_t kCap = 64;

void writeText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// Reads `path` on another thread and gives up waiting after a bounded time,
// so that a read that blocks fails the test instead of hanging it. A blocked
// reader is released by opening the FIFO's other end.
std::optional<fnd::FileRead> readWithoutHanging(const std::string& path)
{
    auto reading = std::async(std::launch::async, [path] { return fnd::readStoredFile(path, kCap); });
    if (reading.wait_for(std::chrono::seconds(20)) == std::future_status::ready)
        return reading.get();
    int writer = open(path.c_str(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0)
        close(writer);
    reading.wait();
    return std::nullopt;
}

} // namespace

// Only a regular file within the cap is read; every other form is refused with
// a cause for the log, and only a missing file reads as absent (ENOENT).
TEST(StoredFile, OnlyARegularFileWithinTheCapIsRead)
{
    TestFolder folder;
    const std::string base = folder.path() + "/";
    writeText(base + "small", "{}");
    writeText(base + "at-cap", std::string(kCap, 'x'));
    writeText(base + "over-cap", std::string(kCap + 1, 'x'));
    ASSERT_EQ(truncate((base + "over-cap").c_str(), 1L << 40), 0) << "a sparse terabyte costs no disk";
    std::filesystem::create_symlink(base + "small", base + "link-to-file");
    std::filesystem::create_symlink("/dev/zero", base + "link-to-zero");
    std::filesystem::create_symlink(base + "nothing-here", base + "dangling");
    ASSERT_EQ(mkfifo((base + "fifo").c_str(), 0600), 0);
    std::filesystem::create_directory(base + "folder");

    struct Case { const char* name; std::optional<std::string> contents; int error; };
    const Case cases[] = {
        {"small", "{}", 0},
        {"at-cap", std::string(kCap, 'x'), 0},
        {"over-cap", std::nullopt, EFBIG},
        {"link-to-file", std::nullopt, ELOOP},
        {"link-to-zero", std::nullopt, ELOOP},
        {"dangling", std::nullopt, ELOOP},
        {"fifo", std::nullopt, EINVAL},
        {"folder", std::nullopt, EISDIR},
        {"missing", std::nullopt, ENOENT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<fnd::FileRead> read = readWithoutHanging(base + c.name);
        ASSERT_TRUE(read.has_value()) << "the read blocked";
        EXPECT_EQ(read->contents, c.contents);
        EXPECT_EQ(read->error, c.error);
        EXPECT_EQ(read->problem.empty(), c.contents.has_value()) << read->problem;
    }
}
