#pragma once
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

// Guards a test that must not wait on a FIFO: each time the object has lived
// another bounded wall time, it opens the FIFO's writing end and closes it,
// which lets a reader blocked in open() or read() go on, and records that it
// had to. A test that blocks therefore fails instead of hanging.
//
//   { FifoRelease release(path); world.launch(); EXPECT_FALSE(release.released()); }
class FifoRelease {
public:
    explicit FifoRelease(std::string path);
    ~FifoRelease();
    FifoRelease(const FifoRelease&) = delete;
    FifoRelease& operator=(const FifoRelease&) = delete;

    bool released() const { return m_released; }

private:
    std::mutex m_mutex;
    std::condition_variable m_finished;
    bool m_done = false;
    std::atomic<bool> m_released {false};
    std::thread m_thread;
};
