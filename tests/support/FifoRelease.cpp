#include "support/FifoRelease.h"

#include <chrono>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Far beyond what reading a small file takes, even on a loaded machine.
constexpr auto kPatience = std::chrono::seconds(20);

} // namespace

FifoRelease::FifoRelease(std::string path)
    : m_thread([this, path = std::move(path)] {
        std::unique_lock lock(m_mutex);
        while (!m_finished.wait_for(lock, kPatience, [this] { return m_done; })) {
            // Without a reader waiting this open fails, and nothing needed releasing.
            int writer = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (writer >= 0) {
                m_released = true;
                close(writer);
            }
        }
    })
{
}

FifoRelease::~FifoRelease()
{
    {
        std::lock_guard lock(m_mutex);
        m_done = true;
    }
    m_finished.notify_all();
    m_thread.join();
}
