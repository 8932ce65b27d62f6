/*
 * Runs the real application against a shared local server whose replies are held back by a network
 * delay on the main run loop and capped as the application caps them, while the main thread's
 * frames are metered. Construction installs the transport and fetcher, launches past the guide and
 * settles. step and signIn settle after each action, and measure restarts the meter, runs one
 * action, then draws frame by frame through the settle period. Only the first failure, a failed
 * action or a refused reply, is kept.
 */
#include "harness/DemoWorld.h"

#include "Foundation/RunLoop.h"
#include "Net/Fetcher.h"
#include "Net/Transport.h"
#include "UI/Window.h"
#include "harness/CappedTransport.h"
#include "support/ServerSide.h"
#include "support/StandInForwarding.h"
#include "support/StandInProcess.h"

namespace {

// Replies come this long after their request, so a tap and the reply it
// brings are two frames, as on a phone.
constexpr double kNetworkSeconds = 0.05;
// Long enough for every reply, push and fade an action brings.
constexpr double kSettleSeconds = 2;
constexpr double kFrameSeconds = 1.0 / 60;

// The stand-in with the demo data, started once for the whole process.
StandInProcess& standIn()
{
    // A function-local static, so the server starts on first use and one instance serves every
    // world in the process.
    static StandInProcess server;
    return server;
}

} // namespace

// The stand-in's answers a network's delay later.
class DelayedStandIn final : public net::Transport, public net::Fetcher {
public:
    explicit DelayedStandIn(int port) : m_server(port) {}

    // Its API answers held to the application's reply cap.
    CappedTransport& capped() { return m_capped; }

    void postForm(const std::string& url, const std::vector<net::FormPart>& parts,
                  net::Transport::Completion completion) override
    {
        m_server.postForm(url, parts, later(std::move(completion)));
    }
    void get(const std::string& url, uint64_t maximumBodyBytes, net::Fetcher::Completion completion) override
    {
        m_server.get(url, maximumBodyBytes, later(std::move(completion)));
    }

private:
    static std::function<void(const net::HttpResult&)> later(std::function<void(const net::HttpResult&)> completion)
    {
        return [completion = std::move(completion)](const net::HttpResult& result) {
            // The result is copied into the timer task because the reference handed to the
            // completion need not live until the delay ends.
            fnd::RunLoop::main().after(kNetworkSeconds, [completion, result] { completion(result); });
        };
    }

    StandInForwarding m_server;
    // It wraps this object, so capped posts pass through later() and get the delay as well as the
    // cap.
    CappedTransport m_capped {*this};
};

bool DemoWorld::hasStandIn() { return standIn().isRunning(); }

DemoWorld::DemoWorld()
    : m_server(std::make_shared<DelayedStandIn>(standIn().port()))
{
    m_frames.excludeBackgroundTasks(true);
    // Posts take the capped path; fetches go to the delayed server directly, so only posts are
    // checked against the cap.
    net::Transport::install(std::make_shared<ServerSideTransport>(m_server->capped(), m_frames));
    net::Fetcher::install(std::make_shared<ServerSideFetcher>(*m_server, m_frames));
    m_launch.leaveGuide();
    m_launch.launch();
    settle();
}

DemoWorld::~DemoWorld() = default;

void DemoWorld::step(const host::Outcome& outcome)
{
    noteFailure(outcome);
    settle();
}

void DemoWorld::signIn(const std::string& phone)
{
    step(driver().type("phoneNumber", phone));
    step(driver().tap("获取验证码"));
    step(driver().type("passWord", "1234"));
    step(driver().tap("登录"));
}

void DemoWorld::measure(const std::function<host::Outcome()>& action)
{
    // Drawing pending changes before the restart keeps earlier work out of the measured frames.
    drawIfNeeded("before");
    m_frames.restart();
    const host::Outcome outcome = action();
    m_frames.endWork("the tap");
    noteFailure(outcome);
    drawIfNeeded("after the tap");
    // About 120 steps of 1/60 s cover the 2 s settle; a frame is drawn only when the window asks
    // for one.
    for (double waited = 0; waited < kSettleSeconds; waited += kFrameSeconds) {
        (void)m_frames.advance(kFrameSeconds);
        drawIfNeeded("as it settles");
    }
    noteRefusal();
}

void DemoWorld::settle()
{
    (void)m_frames.advance(kSettleSeconds);
    noteRefusal();
}

void DemoWorld::noteRefusal()
{
    if (m_failure.empty() && !m_server->capped().refused().empty())
        m_failure = "the application refuses a reply past its cap: " + m_server->capped().refused();
}

void DemoWorld::noteFailure(const host::Outcome& outcome)
{
    if (!outcome && m_failure.empty())
        m_failure = outcome.message() + " (on: " + driver().screenText().substr(0, 300) + ")";
}

void DemoWorld::drawIfNeeded(const char* when)
{
    ui::Window* window = driver().window();
    if (window && window->needsRender())
        m_frames.drawChanges(when);
}
