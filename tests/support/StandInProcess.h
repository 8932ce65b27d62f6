#pragma once
#include <string>
#include <vector>
#include <sys/types.h>
#include "Foundation/Value.h"

// build/standin-server started as a child process on a free loopback port (or
// on `port`, to restart a stopped one where its clients look for it) with the
// demo data (or the data file at `dataPath`), a request log and what it
// writes to standard error each in a temporary file; stopped when destroyed.
// The child also dies with the test process, so a crash leaves no server behind.
class StandInProcess {
public:
    explicit StandInProcess(const std::string& dataPath = "", int port = 0);
    ~StandInProcess();
    StandInProcess(const StandInProcess&) = delete;
    StandInProcess& operator=(const StandInProcess&) = delete;

    // False when the server did not report its port in time, or was stopped.
    bool isRunning() const { return m_port > 0; }
    // Ends the server as the demo script does (SIGTERM) and waits until it has
    // exited; its log stays readable.
    void stop();
    int port() const { return m_port; }
    // "http://127.0.0.1:PORT", as the server writes its own addresses.
    std::string base() const;
    // The request log, holding every request the server answered so far.
    std::string logText() const;
    // The request log read line by line: {"action": path, "entries": {...}}
    // per request, oldest first; a line that is not JSON reads as null.
    std::vector<fnd::Value> loggedRequests() const;
    // What the server wrote to standard error so far: why it did not start, say.
    std::string errorText() const;

private:
    pid_t m_pid = -1;
    int m_output = -1;
    int m_port = 0;
    std::string m_logPath;
    std::string m_errorPath;
};
