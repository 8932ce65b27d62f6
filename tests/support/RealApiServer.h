#pragma once
#include <optional>
#include <string>

// For one screen test, the application's requests go over real HTTP through
// its own transport to the API server at `base` (a server the test runs),
// instead of to the host's scripted transport. Made after the test host;
// the address the environment gave is back when it goes.
class RealApiServer {
public:
    explicit RealApiServer(const std::string& base);
    ~RealApiServer();
    RealApiServer(const RealApiServer&) = delete;
    RealApiServer& operator=(const RealApiServer&) = delete;

private:
    std::optional<std::string> m_savedBase;
};
