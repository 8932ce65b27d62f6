#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

class LoadConnection;

// Long polls the server holds: each connection polls the push service for a
// device of its own that no alias binds, so every poll waits out the server's
// hold, and polls again as soon as it is answered. One thread per connection
// for as long as the object lives.
class HeldPolls {
public:
    HeldPolls(uint16_t port, int count);
    // Ends the polls still waiting and joins their threads.
    ~HeldPolls();
    HeldPolls(const HeldPolls&) = delete;
    HeldPolls& operator=(const HeldPolls&) = delete;

    // Polls the server answered so far.
    long answered() const { return m_answered; }

private:
    std::vector<std::unique_ptr<LoadConnection>> m_connections;
    std::vector<std::thread> m_threads;
    std::atomic<bool> m_stopping {false};
    std::atomic<long> m_answered {0};
};
