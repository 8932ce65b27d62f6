/*
 * Keeps a registry of named tasks filled by static initializers, and runs one task in a child copy
 * of this executable, naming it in an environment variable. The parent reads the child's standard
 * output through a pipe until end of file, then reaps it. Early in main, runRequestedTask sends
 * the child into the task.
 */
#include "harness/FreshProcess.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr const char* kTaskVariable = "LANJING_BENCH_TASK";

std::map<std::string, std::function<int()>>& tasks()
{
    // Function-local, so registrations from other files' static initializers find the map already
    // built, whatever their order.
    static std::map<std::string, std::function<int()>> registered;
    return registered;
}

} // namespace

bool addFreshProcessTask(const std::string& name, std::function<int()> task)
{
    tasks()[name] = std::move(task);
    return true;
}

std::optional<std::string> runInFreshProcess(const std::string& name)
{
    int output[2];
    if (pipe(output) != 0)
        return std::nullopt;
    const pid_t child = fork();
    if (child == 0) {
        setenv(kTaskVariable, name.c_str(), 1);
        dup2(output[1], STDOUT_FILENO);
        close(output[0]);
        close(output[1]);
        // /proc/self/exe re-runs this same binary on Linux; _exit skips the copied atexit handlers
        // if exec fails.
        execl("/proc/self/exe", "/proc/self/exe", static_cast<char*>(nullptr));
        _exit(127);
    }
    // Closing the parent's write end lets read reach end of file once the child exits.
    close(output[1]);
    std::string printed;
    char buffer[256];
    for (ssize_t got; (got = read(output[0], buffer, sizeof buffer)) > 0;)
        printed.append(buffer, static_cast<size_t>(got));
    close(output[0]);
    int status = 0;
    // A failed fork is caught only here; the read loop before it ends at once, since no write end
    // stays open.
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return printed;
}

std::optional<int> runRequestedTask()
{
    const char* name = std::getenv(kTaskVariable);
    if (!name)
        return std::nullopt;
    auto task = tasks().find(name);
    if (task == tasks().end()) {
        std::fprintf(stderr, "no task named %s\n", name);
        return 1;
    }
    const int status = task->second();
    std::fflush(stdout);
    return status;
}
