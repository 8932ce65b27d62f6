#include "Foundation/DispatchQueue.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "Foundation/Log.h"
#include "Foundation/ProcessReset.h"
#include "Foundation/RunLoop.h"

namespace fnd {

namespace {

std::atomic<bool> g_runsInline{false};

// Worker threads sharing one FIFO: one thread makes a serial queue, several the
// global queue. Threads start on first use. Destruction runs what is queued and
// joins the threads; a queue released by one of its own tasks lets that thread
// finish on its own instead of joining itself, so the shared state outlives it.
class ThreadQueue final : public DispatchQueue {
public:
    ThreadQueue(std::string label, size_t threadCount)
        : m_state(std::make_shared<State>())
        , m_threadCount(threadCount)
    {
        m_state->label = std::move(label);
    }

    ~ThreadQueue() override
    {
        {
            std::lock_guard lock(m_state->mutex);
            m_state->stopping = true;
            m_state->wake.notify_all();
        }
        for (auto& thread : m_threads) {
            if (thread.get_id() == std::this_thread::get_id())
                thread.detach();
            else
                thread.join();
        }
    }

    void async(std::function<void()> task) override
    {
        if (runsInline()) {
            postInline(std::move(task));
            return;
        }
        // Notified under the lock: once it is released, a worker may run a task
        // that destroys this queue.
        std::lock_guard lock(m_state->mutex);
        if (m_threads.empty()) {
            for (size_t index = 0; index < m_threadCount; ++index)
                m_threads.emplace_back(work, m_state);
        }
        m_state->tasks.push_back(std::move(task));
        m_state->wake.notify_one();
    }

    void waitUntilIdle() override
    {
        if (runsInline()) {
            RunLoop::main().drain();
            return;
        }
        std::unique_lock lock(m_state->mutex);
        const bool onOwnThread = std::any_of(m_threads.begin(), m_threads.end(), [](const std::thread& thread) {
            return thread.get_id() == std::this_thread::get_id();
        });
        if (onOwnThread) {
            logf("DispatchQueue %s: waitUntilIdle() from its own task would never return; ignored",
                 m_state->label.c_str());
            return;
        }
        m_state->idle.wait(lock, [&] { return m_state->tasks.empty() && m_state->running == 0; });
    }

private:
    struct State {
        std::string label;
        std::mutex mutex;
        std::condition_variable wake;
        std::condition_variable idle;
        std::deque<std::function<void()>> tasks;
        size_t running = 0;
        bool stopping = false;
    };

    static void work(std::shared_ptr<State> state)
    {
        std::unique_lock lock(state->mutex);
        for (;;) {
            state->wake.wait(lock, [&] { return state->stopping || !state->tasks.empty(); });
            if (state->tasks.empty())
                return;
            std::function<void()> task = std::move(state->tasks.front());
            state->tasks.pop_front();
            ++state->running;
            lock.unlock();
            run(state->label, task);
            // What the task captured is released outside the lock.
            task = nullptr;
            lock.lock();
            if (--state->running == 0 && state->tasks.empty())
                state->idle.notify_all();
        }
    }

    // A throwing task would end the process from a worker thread; log it instead.
    static void run(const std::string& label, const std::function<void()>& task)
    {
        try {
            task();
        } catch (const std::exception& error) {
            logf("DispatchQueue %s: a task threw: %s", label.c_str(), error.what());
        } catch (...) {
            logf("DispatchQueue %s: a task threw a non-standard exception", label.c_str());
        }
    }

    std::shared_ptr<State> m_state;
    size_t m_threadCount;
    std::vector<std::thread> m_threads; // guarded by m_state->mutex
};

size_t globalThreadCount()
{
    return std::clamp<size_t>(std::thread::hardware_concurrency(), 2, 4);
}

} // namespace

std::shared_ptr<DispatchQueue> DispatchQueue::createSerial(const std::string& label)
{
    return std::make_shared<ThreadQueue>(label, 1);
}

DispatchQueue& DispatchQueue::global()
{
    static ThreadQueue queue("global", globalThreadCount());
    return queue;
}

void DispatchQueue::setRunsInline(bool runsInline)
{
    [[maybe_unused]] static const bool registered =
        ProcessReset::add("background queues", [] { setRunsInline(false); });
    g_runsInline.store(runsInline);
}

std::function<void(const std::function<void()>&)>& DispatchQueue::inlineTaskRunner()
{
    static std::function<void(const std::function<void()>&)> runner;
    [[maybe_unused]] static const bool registered = ProcessReset::add("inline task runner", [] { runner = nullptr; });
    return runner;
}

void DispatchQueue::postInline(std::function<void()> task)
{
    RunLoop::main().postFromAnyThread([task = std::move(task)] {
        // A copy: the task may change the runner.
        const std::function<void(const std::function<void()>&)> runner = inlineTaskRunner();
        if (runner)
            runner(task);
        else
            task();
    });
}

bool DispatchQueue::runsInline()
{
    return g_runsInline.load();
}

} // namespace fnd
