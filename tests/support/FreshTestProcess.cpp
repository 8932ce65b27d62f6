#include "support/FreshTestProcess.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr const char* kRoleVariable = "LANJING_TEST_ROLE";
constexpr const char* kPipesVariable = "LANJING_TEST_ROLE_PIPES";

std::map<std::string, FreshTestProcess::Role>& roles()
{
    static std::map<std::string, FreshTestProcess::Role> registered;
    return registered;
}

// In a child started to play a role, plays it once gtest has set up (every
// static of the program made, no test run yet) and exits; elsewhere nothing.
class RolePlayer : public testing::Environment {
public:
    void SetUp() override
    {
        const char* name = std::getenv(kRoleVariable);
        if (!name)
            return;
        int in = -1;
        int out = -1;
        const char* pipes = std::getenv(kPipesVariable);
        auto role = roles().find(name);
        if (!pipes || std::sscanf(pipes, "%d,%d", &in, &out) != 2 || role == roles().end()) {
            std::fprintf(stderr, "no role %s to play\n", name);
            _exit(127);
        }
        // The test that started it may be killed without its destructors.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        FreshTestProcess::Lines parent(in, out);
        const int status = role->second(parent);
        std::fflush(nullptr);
        _exit(status);
    }
};

const bool g_playsRoles = (testing::AddGlobalTestEnvironment(new RolePlayer), true);

} // namespace

std::optional<std::string> FreshTestProcess::Lines::read() const
{
    std::string line;
    char character = 0;
    for (;;) {
        const ssize_t got = ::read(m_in, &character, 1);
        if (got <= 0)
            return std::nullopt;
        if (character == '\n')
            return line;
        line += character;
    }
}

bool FreshTestProcess::Lines::write(const std::string& line) const
{
    const std::string whole = line + "\n";
    size_t written = 0;
    while (written < whole.size()) {
        const ssize_t wrote = ::write(m_out, whole.data() + written, whole.size() - written);
        if (wrote <= 0)
            return false;
        written += static_cast<size_t>(wrote);
    }
    return true;
}

bool FreshTestProcess::addRole(const std::string& name, Role role)
{
    roles()[name] = std::move(role);
    return g_playsRoles;
}

FreshTestProcess::FreshTestProcess(const std::string& name)
{
    // A write to a child that died fails instead of ending the test program.
    ::signal(SIGPIPE, SIG_IGN);
    int toChild[2];
    int fromChild[2];
    if (::pipe2(toChild, O_CLOEXEC) != 0)
        return;
    if (::pipe2(fromChild, O_CLOEXEC) != 0) {
        ::close(toChild[0]);
        ::close(toChild[1]);
        return;
    }
    const int quiet = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    // Made before the fork: between fork and exec the child may only make
    // calls that take no lock, and an allocation may.
    std::vector<std::string> settings {std::string(kRoleVariable) + "=" + name,
                                       std::string(kPipesVariable) + "=" + std::to_string(toChild[0]) + ","
                                           + std::to_string(fromChild[1])};
    std::vector<char*> environment;
    for (std::string& setting : settings)
        environment.push_back(setting.data());
    for (char** inherited = environ; *inherited; ++inherited)
        environment.push_back(*inherited);
    environment.push_back(nullptr);
    char program[] = "/proc/self/exe";
    char* arguments[] = {program, nullptr};

    m_pid = ::fork();
    if (m_pid == 0) {
        // gtest's own report of the child's run goes nowhere.
        if (quiet >= 0)
            ::dup2(quiet, STDOUT_FILENO);
        ::fcntl(toChild[0], F_SETFD, 0);
        ::fcntl(fromChild[1], F_SETFD, 0);
        ::execve(program, arguments, environment.data());
        _exit(127);
    }
    if (quiet >= 0)
        ::close(quiet);
    ::close(toChild[0]);
    ::close(fromChild[1]);
    m_toChild = toChild[1];
    m_fromChild = fromChild[0];
    m_lines = Lines(m_fromChild, m_toChild);
}

FreshTestProcess::~FreshTestProcess()
{
    kill();
    if (m_toChild >= 0)
        ::close(m_toChild);
    if (m_fromChild >= 0)
        ::close(m_fromChild);
}

int FreshTestProcess::wait()
{
    if (m_pid <= 0)
        return -1;
    int status = 0;
    if (::waitpid(m_pid, &status, 0) != m_pid)
        status = -1;
    m_pid = -1;
    return status;
}

void FreshTestProcess::kill()
{
    if (m_pid <= 0)
        return;
    ::kill(m_pid, SIGKILL);
    ::waitpid(m_pid, nullptr, 0);
    m_pid = -1;
}
