#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include "Foundation/Log.h"
#include "Host/Driver.h"
#include "harness/CappedTransport.h"
#include "support/FrameMeter.h"
#include "support/LaunchHost.h"
#include "support/ScriptedTransport.h"

// The real application under the test host, launched past its guide with a
// user of a role stored, its requests answered by the host's scripted
// transport and fetcher a turn of the loop later (as over a network) and held
// to the application's reply caps, its background queues' tasks run on a
// thread of their own (left out, as on a phone they run beside the main
// thread) and its window drawn at 60 Hz as the window host draws it. A step's figure is the main thread's CPU time of its
// frames, from the tap until everything it brought has settled.
//
//   MeteredApplication application(1, [&](ScriptedTransport& server) {
//       server.on(actionIs("/project/query.json"), ScriptedTransport::reply(page));
//   });
//   FrameMeter::Frame slowest = application.measure([&] { return application.driver().tap("筛选"); });
class MeteredApplication {
public:
    // `answer` scripts the server's replies before the launch sends its requests.
    MeteredApplication(int32_t roleId, const std::function<void(ScriptedTransport& server)>& answer = {});
    ~MeteredApplication();

    ScriptedTransport& server() { return m_launch.host().transport(); }
    host::Driver& driver() { return m_launch.driver(); }

    // Plays `action` until it has settled; the first failure is kept.
    void step(const std::function<host::Outcome()>& action);
    // The same, its frames alone counted: gives the slowest.
    FrameMeter::Frame measure(const std::function<host::Outcome()>& action);
    // All the main thread's work of the last measured step.
    double totalMilliseconds() const { return m_frames.totalMilliseconds(); }

    // What went wrong first (a reply past the application's cap among it);
    // empty when nothing did.
    const std::string& failure() const { return m_failure; }

private:
    void settle();
    void drawIfNeeded();

    fnd::LogCapture m_quiet {[](const std::string&) {}};
    FrameMeter m_frames;
    LaunchHost m_launch;
    CappedTransport m_cappedServer {m_launch.host().transport()};
    std::string m_failure;
};
