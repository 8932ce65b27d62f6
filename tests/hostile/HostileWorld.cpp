/*
 * Builds the world one hostile run plays in and the steps reach() takes there. The constructor
 * wraps the host's scripted transport and fetcher so their work reports to the frame meter, then
 * restarts the meter so frames count from the application's start. Launch, tap and answer helpers
 * close each step's work as a frame and settle; answers for actions reach() passes through never
 * claim the tested requests. awaitInWallTime turns the real run loop for streamed replies,
 * optionally moving the virtual clock as wall time passes. requestsOf matches decoded requests by
 * action and sent fields, and storedUser prints "USER".
 */
#include "hostile/HostileWorld.h"

#include <chrono>
#include <memory>
#include <optional>
#include <gtest/gtest.h>

#include "Chat/Client.h"
#include "Chat/HttpTransport.h"
#include "Foundation/RunLoop.h"
#include "Foundation/UserDefaults.h"
#include "Graphics/Image.h"
#include "Services/PushChannel.h"
#include "Services/PushClient.h"
#include "UI/PictureLibrary.h"
#include "UI/Window.h"
#include "support/Patience.h"
#include "support/RequestDecoder.h"
#include "support/ScriptedFetcher.h"
#include "support/ScriptedTransport.h"
#include "support/ServerSide.h"

namespace hostile {

namespace {

// Long enough for a push or an alert's animation and the screen change after it.
constexpr double kSettleSeconds = 0.5;
// The longest one turn of the loop waits for input in wall time.
constexpr double kWallTurnSeconds = 0.01;
// The messaging client's time-out in the application.
constexpr double kChatTimeoutSeconds = 10;

} // namespace

World::World()
{
    // Background tasks are excluded before anything is installed, so none of their work counts.
    m_frames.excludeBackgroundTasks();
    net::Transport::install(std::make_shared<ServerSideTransport>(host().transport(), m_frames));
    net::Fetcher::install(std::make_shared<ServerSideFetcher>(host().fetcher(), m_frames));
    // The host's making is the harness's: the frames start with the application.
    m_frames.restart();
}

std::shared_ptr<const StreamingTransport> World::streamTestedAction(const Entry& entry)
{
    // Relies on setTestedAction() having been called: the tested requests are answered with
    // streamHere(), and a StreamingTransport around a new server-side transport replaces the one
    // the constructor installed.
    host().transport().on(m_tested, [](const ScriptedTransport::Request&) { return StreamingTransport::streamHere(); });
    auto streaming =
        std::make_shared<StreamingTransport>(entry, std::make_shared<ServerSideTransport>(host().transport(), m_frames));
    net::Transport::install(streaming);
    return streaming;
}

bool World::awaitNetwork(double seconds)
{
    return awaitInWallTime([this] { return !driver().hasRequestsInFlight(); }, seconds, false);
}

bool World::awaitWhileTimePasses(const std::function<bool()>& done, double seconds)
{
    return awaitInWallTime(done, seconds, true);
}

bool World::awaitInWallTime(const std::function<bool()>& done, double seconds, bool clockFollows)
{
    using SteadyClock = std::chrono::steady_clock;
    // Laid out as the turn's frame would be, so that reading the screen then
    // makes the application do none of its work outside the frames.
    auto endTurn = [this] {
        if (ui::Window* window = driver().window())
            window->layoutIfNeeded();
        m_frames.endWork("in a turn of the loop while the network answered");
    };
    const auto deadline = SteadyClock::now() + std::chrono::duration<double>(seconds);
    // Closes the work before the wait as its own frame, so the first turn's frame holds only that
    // turn.
    endTurn();
    for (auto turned = SteadyClock::now();;) {
        // Asking whether it is done is the harness's work, not a frame's.
        bool answered = false;
        m_frames.excluding([&] { answered = done(); });
        if (answered)
            return true;
        // Checked after done(), so a condition met just at the deadline still counts as success.
        if (SteadyClock::now() > deadline)
            return false;
        // Waits at most kWallTurnSeconds for input, then lays out and closes the turn as a frame.
        fnd::RunLoop::main().runOnce(kWallTurnSeconds);
        endTurn();
        if (!clockFollows)
            continue;
        // The clock moves by the wall time since the last turn: a 12 ms turn advances 0.012 s. now
        // is taken before advance(), so advance's own time counts toward the next turn.
        const auto now = SteadyClock::now();
        advance(std::chrono::duration<double>(now - turned).count());
        endTurn();
        turned = now;
    }
}

void World::reachServicesAt(const std::string& base)
{
    // Call before the launch, so the application's clients start with these transports.
    chat::Client::shared().setTransport(std::make_shared<chat::HttpTransport>(base));
    // The client's own time-out, as long as a sanitizer build needs to send
    // and store a text of megabytes on both sides.
    chat::Client::shared().setTimeout(patience::seconds(kChatTimeoutSeconds));
    svc::PushClient::shared().setChannel(std::make_shared<svc::HttpPushChannel>(base));
}

void World::launchSignedOut()
{
    m_launch.leaveGuide();
    m_launch.launch();
    settle();
}

void World::launchSignedIn(int32_t roleId)
{
    m_launch.leaveGuide();
    // Stored before launch(), so the application starts with that user signed in.
    m_launch.storeUser(roleId);
    m_launch.launch();
    settle();
}

void World::openTab(int32_t roleId, const std::string& title)
{
    launchSignedIn(roleId);
    step(driver().tap(title));
}

void World::answer(const std::string& action, const std::string& body)
{
    answer(action, {}, body);
}

void World::answer(const std::string& action, const Entries& sentWith, const std::string& body)
{
    host().transport().on(
        [isAction = requestsOf(action, sentWith), tested = m_tested](const ScriptedTransport::Request& request) {
            return isAction(request) && !(tested && tested(request));
        },
        ScriptedTransport::reply(body));
}

void World::answerFirst(const std::string& action, const std::string& body)
{
    host().transport().on(
        [isAction = actionIs(action), answered = std::make_shared<bool>(false)](const ScriptedTransport::Request& request) {
            if (*answered || !isAction(request))
                return false;
            *answered = true;
            return true;
        },
        ScriptedTransport::reply(body));
}

void World::keepStoredUserAsNow()
{
    m_userToKeep = storedUser();
}

void World::step(const host::Outcome& outcome)
{
    // Steps are numbered 1, 2, 3 in the frame labels; a failed step is reported but reach()
    // carries on.
    m_frames.endWork("at step " + std::to_string(++m_steps) + " of reaching the screen");
    if (!outcome)
        ADD_FAILURE() << "reaching the screen failed: " << outcome.message();
    settle();
}

void World::settle()
{
    advance(kSettleSeconds);
}

void World::advance(double seconds)
{
    // false from the meter means timers kept coming due at one instant.
    if (!m_frames.advance(seconds))
        ADD_FAILURE() << "timers keep coming due at one instant (or the clock is not virtual)";
}

void World::draw(const std::string& when)
{
    if (ui::Window* window = driver().window())
        m_frames.draw(*window, when);
}

void World::pickFromLibrary(const std::string& box)
{
    // A single solid 400 × 240 picture, picked as index 0 after tapping the box and the alert's
    // library button.
    ui::PictureLibrary::shared().setPictures({gfx::Image::solid({400, 240}, 0xff3366cc)});
    step(driver().tapNamed(box));
    step(driver().pressAlertButton("从相册中选取"));
    step(driver().pickImage(0));
}

ScriptedTransport::Matcher requestsOf(const std::string& path, const Entries& sentWith)
{
    return [path, sentWith](const ScriptedTransport::Request& request) {
        // A request that does not decode, names another action, lacks a key of sentWith or carries
        // another value for it does not match; an empty sentWith matches every request for the
        // path.
        std::optional<DecodedRequest> decoded = decodeRequest(request);
        if (!decoded || decoded->action != path)
            return false;
        for (const auto& [key, value] : sentWith) {
            const std::string* sent = decoded->find(key);
            if (!sent || *sent != value)
                return false;
        }
        return true;
    };
}

std::string storedUser()
{
    // Printed compactly with non-ASCII kept, and invalid UTF-8 replaced instead of throwing, so a
    // poisoned user still compares as text.
    return fnd::UserDefaults::standard().objectForKey("USER").dump(-1, ' ', false,
                                                                  fnd::Value::error_handler_t::replace);
}

} // namespace hostile
