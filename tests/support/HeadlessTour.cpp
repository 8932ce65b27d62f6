#include "support/HeadlessTour.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

int playHeadlessTour(const std::string& home, const std::string& apiBase, const std::string& tour, std::string& log,
                     const std::vector<std::pair<std::string, std::string>>& environment)
{
    const std::filesystem::path work =
        std::filesystem::path(home).parent_path() / (std::filesystem::path(home).filename().string() + "-tour");
    std::filesystem::create_directories(work);
    const std::string tourPath = (work / "steps.tour").string();
    const std::string logPath = (work / "lanjing.log").string();
    std::ofstream(tourPath) << tour;

    const std::string binary = LANJING_BINARY_DIR "/lanjing";
    const std::string out = (work / "shots").string();
    const pid_t child = fork();
    if (child == 0) {
        setenv("LANJING_HOME", home.c_str(), 1);
        setenv("LANJING_API_BASE", apiBase.c_str(), 1);
        unsetenv("LANJING_CHAT_BASE");
        unsetenv("LANJING_MAP_BASE");
        for (const auto& [name, value] : environment)
            setenv(name.c_str(), value.c_str(), 1);
        if (FILE* redirected = std::freopen(logPath.c_str(), "w", stderr); !redirected)
            _exit(126);
        execl(binary.c_str(), binary.c_str(), "--headless", "--tour", tourPath.c_str(), "--out", out.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    std::stringstream text;
    text << std::ifstream(logPath).rdbuf();
    log = text.str();
    std::error_code ignored;
    std::filesystem::remove_all(work, ignored);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
