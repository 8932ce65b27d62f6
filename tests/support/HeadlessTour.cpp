#include "support/HeadlessTour.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

HeadlessTour::~HeadlessTour()
{
    std::error_code ignored;
    for (const auto& folder : m_outputs)
        std::filesystem::remove_all(folder, ignored);
}

int HeadlessTour::play(const std::string& home, const std::string& tour, std::string& log)
{
    const std::filesystem::path homePath(home);
    const std::filesystem::path work = homePath.parent_path() / (homePath.filename().string() + "-tour");
    std::filesystem::create_directories(work);
    const std::string tourPath = (work / "steps.tour").string();
    const std::string logPath = (work / "lanjing.log").string();
    std::ofstream(tourPath) << tour;
    m_outputs.push_back(work);

    const std::string binary = LANJING_BINARY_DIR "/lanjing";
    const std::string out = (work / "shots").string();
    const pid_t child = fork();
    if (child == 0) {
        setenv("LANJING_HOME", home.c_str(), 1);
        setenv("LANJING_API_BASE", m_apiBase.c_str(), 1);
        unsetenv("LANJING_CHAT_BASE");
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
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
