#pragma once
#include <cstddef>
#include <functional>
#include <optional>

// The way in for the test host and the driver to what Foundation keeps from
// the application: questions and steps that only a test has reason to ask.
// Application code never includes this header.
namespace fnd {

class RunLoop;

class DriverAccess {
public:
    // How many timers `loop` holds scheduled (the test host checks that none
    // outlive the application).
    static size_t timerCount(const RunLoop& loop);
    // The deadline of the timer `loop` would fire next in its current mode, if
    // any: a harness that moves a virtual clock from one deadline to the next
    // sees each turn's work on its own.
    static std::optional<double> nextTimerDeadline(const RunLoop& loop);

    // While background queues run inline (DispatchQueue::setRunsInline), each
    // of their tasks runs on the main loop through `runner`: a harness that
    // times the main thread's own work leaves the background's out. An empty
    // runner runs the tasks directly. Main thread only.
    using TaskRunner = std::function<void(const std::function<void()>& task)>;
    static void setInlineTaskRunner(TaskRunner runner);
};

} // namespace fnd
