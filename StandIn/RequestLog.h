#pragma once
#include <fstream>
#include <string>

#include "Protocol/DispatchRequest.h"

// Appends one JSON line per deciphered dispatcher request:
// {"action": path, "entries": {key: value, ...}} with the entries in the order
// they were sent. Tests and demos read it to see what the application asked.
class RequestLog {
public:
    // An empty path keeps no log. Returns false when the file cannot be opened.
    [[nodiscard]] bool open(const std::string& path);
    void write(const DispatchRequest& request);

private:
    std::ofstream m_file;
};
