/*
 * Hands one task at a time from a caller to a single worker thread. The task pointer, stop flag,
 * mutex and condition variable are shared. run() publishes the task and waits until the worker
 * clears the pointer, while the worker waits for either a task or the stop flag. Because run()
 * blocks, the task only needs to live for the call.
 */
#include "support/TaskThread.h"

#include <exception>
#include "Foundation/Log.h"

TaskThread::TaskThread()
    : m_thread([this] { work(); })
{
}

TaskThread::~TaskThread()
{
    {
        std::lock_guard lock(m_mutex);
        // The flag is set under the mutex, so the worker cannot miss the notification between
        // checking its condition and waiting.
        m_stopping = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void TaskThread::run(const std::function<void()>& task)
{
    std::unique_lock lock(m_mutex);
    m_task = &task;
    m_changed.notify_all();
    m_changed.wait(lock, [this] { return m_task == nullptr; });
}

void TaskThread::work()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        // The stop flag is checked first, so a stop wins over a task that is waiting.
        m_changed.wait(lock, [this] { return m_stopping || m_task != nullptr; });
        if (m_stopping)
            return;
        lock.unlock();
        // As a background queue's worker does: a throwing task is logged.
        try {
            (*m_task)();
        } catch (const std::exception& error) {
            fnd::logf("TaskThread: a task threw: %s", error.what());
        } catch (...) {
            fnd::log("TaskThread: a task threw a non-standard exception");
        }
        lock.lock();
        // Clearing the pointer and notifying is what lets run() return, after the task has
        // finished or thrown.
        m_task = nullptr;
        m_changed.notify_all();
    }
}
