#pragma once
#include <functional>
#include <memory>
#include <string>
#include "Foundation/Log.h"
#include "Host/Driver.h"
#include "support/FrameMeter.h"
#include "support/LaunchHost.h"

class DelayedStandIn;

// The real application under the test host, launched past its guide, its
// requests answered by the stand-in with the demo data (build/standin-server,
// started once per process) a little later, as a network would, held to the
// application's reply caps, and the window drawn at 60 Hz whenever it needs it, as the window host does (only
// what changed, into a frame kept between frames). An action's time is all
// the main thread's CPU time it takes, from the tap until it has settled: the
// tap and the tasks it queues, the replies and timers that follow, and every
// frame drawn meanwhile. The stand-in's own work is left out, and so are the
// background queues' tasks, which run on a thread of their own.
//
//   DemoWorld world;
//   world.signIn("13800000001");
//   world.measure([&] { return world.driver().tap("筛选"); });
//   world.frames().totalMilliseconds()
class DemoWorld {
public:
    // Whether the stand-in runs; without it no world can be made.
    static bool hasStandIn();

    DemoWorld();
    ~DemoWorld();

    host::Driver& driver() { return m_launch.driver(); }
    FrameMeter& frames() { return m_frames; }

    // A step on the way to the action measured; the first failure is kept.
    void step(const host::Outcome& outcome);
    void signIn(const std::string& phone);
    // `action` from its tap to everything it brought: the meter holds its frames.
    void measure(const std::function<host::Outcome()>& action);

    // What went wrong first, with what the screen showed (or a reply past the
    // application's cap); empty when nothing did.
    const std::string& failure() const { return m_failure; }

private:
    void settle();
    void noteFailure(const host::Outcome& outcome);
    void noteRefusal();
    void drawIfNeeded(const char* when);

    fnd::LogCapture m_quiet {[](const std::string&) {}};
    FrameMeter m_frames;
    std::shared_ptr<DelayedStandIn> m_server;
    LaunchHost m_launch;
    std::string m_failure;
};
