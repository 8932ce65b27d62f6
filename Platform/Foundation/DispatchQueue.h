#pragma once
#include <functional>
#include <memory>
#include <string>

// Background queues: a serial queue (one worker thread, tasks in order) and the
// global queue (a small pool). Work done there touches no views and hands plain
// values back through RunLoop::main().postFromAnyThread().
//
// Under the test host, setRunsInline(true) makes every background queue post
// its tasks to the main run loop instead, so tests stay deterministic (a
// harness may run them through a runner of its own: DriverAccess).
namespace fnd {

class DriverAccess;

class DispatchQueue {
public:
    virtual ~DispatchQueue() = default;

    static std::shared_ptr<DispatchQueue> createSerial(const std::string& label);
    static DispatchQueue& global();

    static void setRunsInline(bool runsInline);
    static bool runsInline();

    virtual void async(std::function<void()> task) = 0;
    // Blocks until every task queued so far has run (tests and shutdown).
    virtual void waitUntilIdle() = 0;

protected:
    // Queues `task` on the main loop, through the inline task runner if one is set.
    static void postInline(std::function<void()> task);

private:
    friend class DriverAccess;
    // What runs each inline task on the main loop (see DriverAccess).
    static std::function<void(const std::function<void()>&)>& inlineTaskRunner();
};

} // namespace fnd
