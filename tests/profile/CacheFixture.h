#pragma once
#include <cstdint>
#include <string>

// A caches folder for one test, inside the test's data folder, with CacheFolder
// pointed at it: 1 MiB at the top, 512 KiB two folders down, and two symbolic
// links to things outside it (a 5 MiB file and a folder holding another), which
// neither measuring nor clearing may follow. The process reset puts
// CacheFolder back after the test.
class CacheFixture {
public:
    explicit CacheFixture(const std::string& dataFolder);

    const std::string& folder() const { return m_folder; }
    // What lies outside and must survive clearing.
    const std::string& outsideFile() const { return m_outsideFile; }
    const std::string& outsideFolder() const { return m_outsideFolder; }
    // The bytes of the two real files inside.
    static constexpr int64_t kFileBytes = 1024 * 1024 + 512 * 1024;

    // Points CacheFolder at a link to the filled folder instead of the folder itself.
    void pointAtLinkToFolder();
    // The entries left in the folder.
    size_t entriesLeft() const;

private:
    std::string m_root;
    std::string m_folder;
    std::string m_outsideFile;
    std::string m_outsideFolder;
};

void writeBytes(const std::string& path, int64_t bytes);
