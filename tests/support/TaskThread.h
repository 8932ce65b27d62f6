#pragma once
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// One thread of its own that runs a task at a time while its caller waits:
// the order stays the caller's, but the task runs on another thread, as a
// background queue's task does in the application.
class TaskThread {
public:
    TaskThread();
    ~TaskThread();
    TaskThread(const TaskThread&) = delete;
    TaskThread& operator=(const TaskThread&) = delete;

    // Returns when `task` has run on the thread.
    void run(const std::function<void()>& task);

private:
    void work();

    std::mutex m_mutex;
    std::condition_variable m_changed;
    const std::function<void()>* m_task = nullptr; // the caller's, while it waits
    bool m_stopping = false;
    std::thread m_thread;
};
