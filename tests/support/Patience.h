#pragma once
#include <chrono>
#include <functional>
#include <thread>

// How long a test waits on the real clock for work it expects to end (a
// reply over a socket, another process's step): far past what that work takes
// on any machine that runs the application, however busy, so that only work
// that never ends fails the wait. A sanitizer build runs everything several
// times slower, the servers the tests start included, and waits longer.
namespace patience {

#if defined(__SANITIZE_ADDRESS__)
constexpr double kSlowdown = 5;
#else
constexpr double kSlowdown = 1;
#endif

// `seconds` as this build waits them.
constexpr double seconds(double seconds)
{
    return seconds * kSlowdown;
}

// Sleeps a millisecond at a time until `done` (asked on this thread), for
// work on other threads or in other processes; false once `seconds` passed.
inline bool waitUntil(const std::function<bool()>& done, double seconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace patience
