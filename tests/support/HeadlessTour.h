#pragma once
#include <filesystem>
#include <string>
#include <vector>

// Plays tours with the real headless `lanjing` (build/lanjing --headless --tour)
// against a stand-in at `apiBase`, each in a data folder the test gives, so
// that a second play with the same folder is a relaunch. The tour files,
// screenshots and logs go beside that folder and are removed with this object.
class HeadlessTour {
public:
    explicit HeadlessTour(std::string apiBase) : m_apiBase(std::move(apiBase)) {}
    ~HeadlessTour();
    HeadlessTour(const HeadlessTour&) = delete;
    HeadlessTour& operator=(const HeadlessTour&) = delete;

    // Runs `tour` with LANJING_HOME=`home`; returns the exit status (-1 when
    // the process did not exit normally) and its log in `log`.
    int play(const std::string& home, const std::string& tour, std::string& log);

private:
    std::string m_apiBase;
    std::vector<std::filesystem::path> m_outputs;
};
