#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Core/StoredUser.h"
#include "ServicePartner.h"
#include "e2e/HeadlessTourTest.h"
#include "platform/TestFolder.h"

extern char** environ;

// The real application started under a file-size limit of nothing, as a
// phone whose storage is full: every write to a file fails, and a write past
// the limit raises SIGXFSZ, which ends a process that does not ignore it.
// The application ignores it at start-up, so it lives: it signs in, tells the
// person that data cannot be saved, and the chat works from memory, the
// service's answer shown.
namespace {

// How the application ended and what it wrote to its log.
struct Ending {
    int status = -1; // as waitpid gives it
    std::string log;
};

// Runs `lanjing --headless --tour` with RLIMIT_FSIZE at `limit` bytes, set in
// the child between fork and exec (so only the application has it), its log
// read through a pipe, which no file-size limit touches.
Ending playUnderFileSizeLimit(const std::string& home, const std::string& apiBase, const std::string& tour,
                              rlim_t limit)
{
    const std::string binary = LANJING_BINARY_DIR "/lanjing";
    // Everything the child needs is made before the fork: between fork and
    // exec a child of a threaded process may make only calls that take no lock.
    std::vector<std::string> settings{"LANJING_HOME=" + home, "LANJING_API_BASE=" + apiBase,
                                      "LANJING_TOUR_WAIT=30"};
    std::vector<char*> environment;
    for (std::string& setting : settings)
        environment.push_back(setting.data());
    for (char** inherited = environ; *inherited; ++inherited) {
        const std::string name(*inherited, std::string(*inherited).find('='));
        if (name.rfind("LANJING_", 0) != 0)
            environment.push_back(*inherited);
    }
    environment.push_back(nullptr);
    std::vector<std::string> words{binary, "--headless", "--tour", tour};
    std::vector<char*> arguments;
    for (std::string& word : words)
        arguments.push_back(word.data());
    arguments.push_back(nullptr);
    int log[2];
    if (::pipe2(log, O_CLOEXEC) != 0)
        return {};
    rlimit limited{};
    ::getrlimit(RLIMIT_FSIZE, &limited);
    limited.rlim_cur = limit;

    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(log[1], STDERR_FILENO);
        ::signal(SIGXFSZ, SIG_DFL);
        if (::setrlimit(RLIMIT_FSIZE, &limited) != 0)
            _exit(126);
        ::execve(binary.c_str(), arguments.data(), environment.data());
        _exit(127);
    }
    ::close(log[1]);
    Ending ending;
    char buffer[4096];
    for (ssize_t got; (got = ::read(log[0], buffer, sizeof buffer)) != 0;) {
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            break;
        ending.log.append(buffer, static_cast<size_t>(got));
    }
    ::close(log[0]);
    if (child > 0)
        ::waitpid(child, &ending.status, 0);
    return ending;
}

class FileSizeLimitEndToEnd : public HeadlessTourTest {};

} // namespace

TEST_F(FileSizeLimitEndToEnd, TheApplicationLivesSaysSoAndShowsTheServicesAnswer)
{
    TestFolder home;
    const std::string tour = home.path() + "-limited.tour";
    std::ofstream(tour) << firstSignInTour("13800000002") + "expect-text " + kStorageFullText + "\n"
                               "tap 消息\n"
                               "tap-name kefu\n"
                               "expect-text 岚鲸小秘书\n"
                               "type inputTextView 请问路演日什么时候开始\n"
                               "return inputTextView\n"
                               "expect-text " + kServiceOnRoadshows + "\n";
    const Ending ending = playUnderFileSizeLimit(home.path(), server.base(), tour, 0);
    std::filesystem::remove(tour);

    const bool killed = WIFSIGNALED(ending.status);
    ASSERT_FALSE(killed) << "ended by signal " << WTERMSIG(ending.status) << "\n" << ending.log;
    ASSERT_TRUE(WIFEXITED(ending.status));
    EXPECT_EQ(WEXITSTATUS(ending.status), 0) << ending.log;
    EXPECT_NE(ending.log.find("File too large"), std::string::npos) << "no write ran into the limit:\n" << ending.log;
    EXPECT_EQ(entriesOf("/user/login.json").size(), 1u) << "signed in once";
}
