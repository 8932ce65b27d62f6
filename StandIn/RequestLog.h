#pragma once
#include <fstream>
#include <mutex>
#include <string>

#include "Protocol/DispatchRequest.h"

// Appends one JSON line per deciphered dispatcher request:
// {"action": path, "entries": {key: value, ...}} with the entries in the order
// they were sent. Tests and demos read it to see what the application asked.
// Requests are written from the server's threads, one line at a time.
class RequestLog {
public:
    // An empty path keeps no log. Returns false when the file cannot be opened.
    [[nodiscard]] bool open(const std::string& path);
    void write(const DispatchRequest& request);

private:
    std::mutex m_mutex;
    std::ofstream m_file;
};
