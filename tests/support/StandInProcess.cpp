#include "support/StandInProcess.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <httplib.h>

namespace {

// The first line the child writes, waiting at most `seconds` in all.
std::string firstLine(int fd, int seconds)
{
    std::string line;
    pollfd watch {fd, POLLIN, 0};
    while (line.find('\n') == std::string::npos) {
        if (poll(&watch, 1, seconds * 1000) <= 0)
            break;
        char buffer[256];
        ssize_t count = read(fd, buffer, sizeof buffer);
        if (count <= 0)
            break;
        line.append(buffer, static_cast<size_t>(count));
    }
    return line.substr(0, line.find('\n'));
}

} // namespace

StandInProcess::StandInProcess()
{
    char logTemplate[] = "/tmp/standin-log-XXXXXX";
    int logFile = mkstemp(logTemplate);
    if (logFile < 0)
        return;
    close(logFile);
    m_logPath = logTemplate;

    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return;
    std::string binary = LANJING_BINARY_DIR "/standin-server";
    m_pid = fork();
    if (m_pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        execl(binary.c_str(), binary.c_str(), "--port", "0", "--log", m_logPath.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeEnds[1]);
    m_output = pipeEnds[0];
    if (m_pid < 0)
        return;

    const std::string prefix = "listening on http://127.0.0.1:";
    std::string line = firstLine(m_output, 10);
    if (line.rfind(prefix, 0) == 0)
        m_port = std::atoi(line.c_str() + prefix.size());
}

StandInProcess::~StandInProcess()
{
    stop();
    if (m_output >= 0)
        close(m_output);
    if (!m_logPath.empty())
        unlink(m_logPath.c_str());
}

void StandInProcess::stop()
{
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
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
    if (isRunning())
        httplib::Client("127.0.0.1", m_port).Get("/test/logWritten");
    std::ifstream file(m_logPath);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::vector<fnd::Value> StandInProcess::loggedRequests() const
{
    std::vector<fnd::Value> requests;
    std::istringstream lines(logText());
    for (std::string line; std::getline(lines, line);)
        requests.push_back(fnd::parseJSON(line).value_or(fnd::Value()));
    return requests;
}
