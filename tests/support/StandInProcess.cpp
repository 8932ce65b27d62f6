#include "support/StandInProcess.h"

#include <cstdlib>
#include <sstream>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <httplib.h>
#include "Foundation/Files.h"
#include "support/PatientHttp.h"

namespace {

// The first line the child writes, waiting at most `seconds` for each read.
std::string firstLine(int fd, double seconds)
{
    std::string line;
    pollfd watch {fd, POLLIN, 0};
    // A read may bring part of a line or more than one. The loop ends at the first newline, a
    // timeout, end of file or a read error, so the result may be partial or empty. The timeout
    // applies to each poll, not to the whole line.
    while (line.find('\n') == std::string::npos) {
        if (poll(&watch, 1, static_cast<int>(seconds * 1000)) <= 0)
            break;
        char buffer[256];
        ssize_t count = read(fd, buffer, sizeof buffer);
        if (count <= 0)
            break;
        line.append(buffer, static_cast<size_t>(count));
    }
    return line.substr(0, line.find('\n'));
}

// An empty file of its own made from `pattern`; "" when none could be made.
std::string emptyTemporaryFile(std::string pattern)
{
    // mkstemp replaces the XXXXXX in place, so the returned pattern is the name of the file it
    // created.
    int file = mkstemp(pattern.data());
    if (file < 0)
        return "";
    close(file);
    return pattern;
}

} // namespace

StandInProcess::StandInProcess(const std::string& dataPath, int port)
{
    // Both files exist before the fork, so the child can open the error file by name and the
    // parent can read both later.
    m_logPath = emptyTemporaryFile("/tmp/standin-log-XXXXXX");
    m_errorPath = emptyTemporaryFile("/tmp/standin-errors-XXXXXX");
    // On any failure before the fork, m_pid stays -1 and m_port 0, so the object reads as not
    // running.
    if (m_logPath.empty() || m_errorPath.empty())
        return;

    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return;
    std::string binary = LANJING_BINARY_DIR "/standin-server";
    std::vector<std::string> arguments {binary, "--port", std::to_string(port), "--log", m_logPath};
    if (!dataPath.empty())
        arguments.insert(arguments.end(), {"--data", dataPath});
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    m_pid = fork();
    if (m_pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        dup2(pipeEnds[1], STDOUT_FILENO);
        // When the error file cannot be opened, the child keeps the parent's standard error.
        int errors = open(m_errorPath.c_str(), O_WRONLY | O_APPEND);
        if (errors >= 0)
            dup2(errors, STDERR_FILENO);
        // Both pipe ends are closed after dup2, so standard output is the child's only write end.
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        execv(binary.c_str(), argv.data());
        // Reached only when execv fails; _exit leaves the parent's copied buffers and exit
        // handlers alone.
        _exit(127);
    }
    // With the parent's write end closed, the read end sees end of file when the child exits,
    // instead of waiting out the poll timeout.
    close(pipeEnds[1]);
    m_output = pipeEnds[0];
    // A failed fork keeps the read end in m_output; the destructor closes it.
    if (m_pid < 0)
        return;

    const std::string prefix = "listening on http://127.0.0.1:";
    std::string line = firstLine(m_output, patience::seconds(30));
    if (line.rfind(prefix, 0) == 0)
        m_port = std::atoi(line.c_str() + prefix.size());
}

StandInProcess::~StandInProcess()
{
    stop();
    if (m_output >= 0)
        close(m_output);
    for (const std::string* path : {&m_logPath, &m_errorPath}) {
        if (!path->empty())
            unlink(path->c_str());
    }
}

void StandInProcess::stop()
{
    // Only a positive pid is signalled, since kill with 0 or -1 would reach a whole process group
    // or more.
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
    // Both fields are reset so a second stop(), or the destructor after one, sends nothing.
    m_pid = -1;
    m_port = 0;
}

std::string StandInProcess::base() const
{
    return "http://127.0.0.1:" + std::to_string(m_port);
}

std::string StandInProcess::logText() const
{
    // The server writes its log on a thread of its own; this returns once
    // every request answered so far is in the file.
    if (isRunning()) {
        httplib::Client client("127.0.0.1", m_port);
        waitPatiently(client);
        client.Get("/test/logWritten");
    }
    // A missing or unreadable file reads as an empty string.
    return fnd::readWholeFile(m_logPath).contents.value_or("");
}

std::string StandInProcess::errorText() const
{
    return fnd::readWholeFile(m_errorPath).contents.value_or("");
}

std::vector<fnd::Value> StandInProcess::loggedRequests() const
{
    std::vector<fnd::Value> requests;
    std::istringstream lines(logText());
    for (std::string line; std::getline(lines, line);)
        requests.push_back(fnd::parseJSON(line).value_or(fnd::Value()));
    return requests;
}
