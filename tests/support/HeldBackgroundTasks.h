#pragma once
#include <functional>
#include <vector>
#include "Foundation/DriverAccess.h"

// While alive, the tasks of the background queues (which run on the main
// loop under the test host) are put in `held` instead of being run; the test
// runs them when it chooses.
class HeldBackgroundTasks {
public:
    explicit HeldBackgroundTasks(std::vector<std::function<void()>>& held)
    {
        fnd::DriverAccess::setInlineTaskRunner([&held](const std::function<void()>& task) { held.push_back(task); });
    }
    ~HeldBackgroundTasks() { fnd::DriverAccess::setInlineTaskRunner(nullptr); }
    HeldBackgroundTasks(const HeldBackgroundTasks&) = delete;
    HeldBackgroundTasks& operator=(const HeldBackgroundTasks&) = delete;
};
