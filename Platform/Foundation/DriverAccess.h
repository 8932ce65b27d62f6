#pragma once
#include <cstddef>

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
};

} // namespace fnd
