#pragma once
#include <cstddef>
#include <string>

// A small tmpfs mounted at `folder` (made when absent) while the object
// lives, for a test that needs what a real file system does when it is full
// (ENOSPC) or mounted read-only (EROFS), the super-user included. Mounting
// needs the privilege to (root in the test container): without it
// isMounted() is false and the test skips. The mount is detached when the
// object ends, whatever is still open on it.
//
//   SmallFileSystem small(fnd::Paths::chat(), 256 * 1024);
//   if (!small.isMounted()) GTEST_SKIP() << small.why();
//   small.fill();          // every write there fails with ENOSPC
class SmallFileSystem {
public:
    SmallFileSystem(std::string folder, size_t bytes);
    ~SmallFileSystem();
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool isMounted() const { return m_mounted; }
    // Why it is not mounted.
    const std::string& why() const { return m_why; }
    // Fills it to the last byte with a file of its own; empty() removes it.
    void fill();
    void empty();
    // Read-only or writable again; false (with why()) when the remount
    // fails, as it does while a file on it is open for writing.
    bool setReadOnly(bool readOnly);

private:
    std::string m_folder;
    size_t m_bytes = 0;
    bool m_mounted = false;
    std::string m_why;
};
