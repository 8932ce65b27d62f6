#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>

#include "Foundation/Paths.h"

// A fresh data folder for one test: Paths points at it while the object lives,
// and it is removed afterwards (Paths then goes back to the environment's choice).
class TestFolder {
public:
    TestFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "lanjing-test-XXXXXX").string();
        // Without a folder of its own a test would write into the real data folder.
        if (!mkdtemp(pattern.data()))
            std::abort();
        m_path = pattern;
        fnd::Paths::setRoot(m_path);
    }
    ~TestFolder()
    {
        fnd::Paths::setRoot("");
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};
