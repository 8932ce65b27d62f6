/*
 * Runs the application against a scripted server, with a stored user of the given role, and meters
 * main-thread frames. The answer callback scripts replies before the transport is installed and
 * the application launches. Each step runs an action and then draws at 60 Hz for one settle
 * second, and measure returns the slowest frame since its own restart.
 */
#include "harness/MeteredApplication.h"

#include <memory>
#include "Net/Fetcher.h"
#include "Net/Transport.h"
#include "UI/Window.h"
#include "support/ScriptedFetcher.h"
#include "support/ServerSide.h"

namespace {

constexpr double kFrameSeconds = 1.0 / 60;
// Long enough for every reply, push and fade a step brings.
constexpr double kSettleSeconds = 1;

} // namespace

MeteredApplication::MeteredApplication(int32_t roleId, const std::function<void(ScriptedTransport& server)>& answer)
{
    // Scripting comes first so that replies to the launch's own requests are in place.
    if (answer)
        answer(server());
    m_frames.excludeBackgroundTasks(true);
    net::Transport::install(std::make_shared<ServerSideTransport>(m_cappedServer, m_frames));
    net::Fetcher::install(std::make_shared<ServerSideFetcher>(m_launch.host().fetcher(), m_frames));
    m_launch.leaveGuide();
    m_launch.storeUser(roleId);
    m_launch.launch();
    settle();
}

MeteredApplication::~MeteredApplication() = default;

void MeteredApplication::step(const std::function<host::Outcome()>& action)
{
    const host::Outcome outcome = action();
    m_frames.endWork("the step");
    if (!outcome && m_failure.empty())
        m_failure = outcome.message() + " (on: " + driver().screenText().substr(0, 300) + ")";
    settle();
}

FrameMeter::Frame MeteredApplication::measure(const std::function<host::Outcome()>& action)
{
    drawIfNeeded();
    m_frames.restart();
    // step settles after the action, so the slowest frame includes frames drawn for the replies
    // and fades that follow.
    step(action);
    return m_frames.slowest();
}

void MeteredApplication::settle()
{
    drawIfNeeded();
    for (double waited = 0; waited < kSettleSeconds; waited += kFrameSeconds) {
        (void)m_frames.advance(kFrameSeconds);
        drawIfNeeded();
    }
    // Refusals are checked after the settle loop, once the settle period has run its course.
    if (m_failure.empty() && !m_cappedServer.refused().empty())
        m_failure = "the application refuses a reply past its cap: " + m_cappedServer.refused();
}

void MeteredApplication::drawIfNeeded()
{
    ui::Window* window = driver().window();
    if (window && window->needsRender())
        m_frames.drawChanges("the frame");
}
