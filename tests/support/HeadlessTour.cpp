/*
 * Runs the application binary as a child process on a tour file and collects its exit status and
 * log. startHeadlessTour() writes the tour into a work folder beside home, forks, and in the child
 * sets the environment, sends stderr to the log and execs. finishHeadlessTour() waits for the
 * child, reads the log, and only then removes the work folder. playHeadlessTour() chains the two
 * calls.
 */
#include "support/HeadlessTour.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

RunningTour startHeadlessTour(const std::string& home, const std::string& apiBase, const std::string& tour,
                              const Environment& environment)
{
    // For a home of /tmp/a/user, the work folder is /tmp/a/user-tour.
    const std::filesystem::path work =
        std::filesystem::path(home).parent_path() / (std::filesystem::path(home).filename().string() + "-tour");
    std::filesystem::create_directories(work);
    const std::string tourPath = (work / "steps.tour").string();
    const std::string logPath = (work / "lanjing.log").string();
    // Removed first, so a log left in the same folder by an earlier run is not read as this run's
    // log.
    std::filesystem::remove(logPath);
    std::ofstream(tourPath) << tour;

    const std::string binary = LANJING_BINARY_DIR "/lanjing";
    const std::string out = (work / "shots").string();
    const pid_t child = fork();
    if (child == 0) {
        setenv("LANJING_HOME", home.c_str(), 1);
        setenv("LANJING_API_BASE", apiBase.c_str(), 1);
        // Unset so that no inherited value overrides the services that follow apiBase.
        unsetenv("LANJING_CHAT_BASE");
        unsetenv("LANJING_MAP_BASE");
        unsetenv("LANJING_PUSH_BASE");
        // A loaded machine (or a sanitizer build) may need more than a tour's
        // usual five seconds for a reply; passing steps never wait longer.
        setenv("LANJING_TOUR_WAIT", "30", 1);
        // Applied after the defaults, so the caller's environment can override any of them,
        // LANJING_TOUR_WAIT included.
        for (const auto& [name, value] : environment)
            setenv(name.c_str(), value.c_str(), 1);
        // The child's stderr becomes the log file; exit status 126 marks a log that could not be
        // opened, and 127 a failed exec.
        if (FILE* redirected = std::freopen(logPath.c_str(), "w", stderr); !redirected)
            _exit(126);
        execl(binary.c_str(), binary.c_str(), "--headless", "--tour", tourPath.c_str(), "--out", out.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    return {child, work.string()};
}

int finishHeadlessTour(const RunningTour& running, std::string& log)
{
    int status = 0;
    if (running.process > 0)
        waitpid(running.process, &status, 0);
    std::stringstream text;
    text << std::ifstream(running.work + "/lanjing.log").rdbuf();
    log = text.str();
    std::error_code ignored;
    std::filesystem::remove_all(running.work, ignored);
    // Also -1 when the child was ended by a signal or was never forked.
    return running.process > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int playHeadlessTour(const std::string& home, const std::string& apiBase, const std::string& tour, std::string& log,
                     const Environment& environment)
{
    return finishHeadlessTour(startHeadlessTour(home, apiBase, tour, environment), log);
}

std::string firstSignInTour(const std::string& phone)
{
    return "scroll scrollView 750 0\n"
           "tap 立即体验\n"
           "type phoneNumber " + phone + "\n"
           "tap 获取验证码\n"
           "type passWord 1234\n"
           "tap 登录\n"
           "expect-text 我的\n";
}
