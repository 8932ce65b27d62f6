#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include "Host/Driver.h"
#include "Host/Outcome.h"
#include "hostile/HostileScreen.h"
#include "hostile/StreamedReplies.h"
#include "support/FrameMeter.h"
#include "support/LaunchHost.h"
#include "support/ScriptedTransport.h"

// The world one hostile run plays in: the test host (virtual clock, scripted
// transport and fetcher, a data folder of its own) with the messaging service
// played in process (or, for the services' own runs, messaging and push
// reached over HTTP: reachServicesAt), and the steps a screen's reach() takes.
namespace hostile {

class World {
public:
    World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The real application, launched past its first-launch guide with nobody
    // stored: the sign-in screen.
    void launchSignedOut();
    // The same with an approved user of that role stored: its tab bar.
    void launchSignedIn(int32_t roleId);
    // The tab of that title in the tab bar of a signed-in user of that role.
    void openTab(int32_t roleId, const std::string& title);

    host::Driver& driver() { return m_launch.driver(); }
    TestHost& host() { return m_launch.host(); }

    // A valid reply for an action reach() passes through on its way (the
    // code check before the form). The action under test keeps its entry,
    // also when it shares the path (another "type" of the same query).
    void answer(const std::string& action, const std::string& body);
    // The same for the requests of the action that carry `sentWith` (one of
    // several lists asked for on one path).
    void answer(const std::string& action, const Entries& sentWith, const std::string& body);
    // A valid reply for the first request of the action alone, even when it
    // is the action under test, whose own request comes later (the time
    // editor asks again for the offered days the first step asked for).
    void answerFirst(const std::string& action, const std::string& body);

    // A step of reach() that must work: a failure is the harness's own fault
    // (the screen moved or was renamed), reported as such. The step's work is
    // one frame's.
    void step(const host::Outcome& outcome);
    // Lets animations and screen changes finish.
    void settle();
    // Moves the virtual clock on from one timer's deadline to the next, each
    // instant's work one frame's, as the real loop turns.
    void advance(double seconds);
    // Draws the key window, if there is one, as the frame after the work so far.
    void draw(const std::string& when);
    const FrameMeter& frames() const { return m_frames; }
    // The harness's own work between steps (making a reply of megabytes,
    // say), left out of the frames.
    void offTheFrames(const std::function<void()>& work) { m_frames.excluding(work); }
    // Taps the named picture box and picks a picture from the library.
    void pickFromLibrary(const std::string& box);

    // For a screen that stores its change before it sends and takes it back
    // unless the server confirms it (the reminder switch): a reply that is no
    // valid success must leave "USER" as it is now, before the change, rather
    // than as it was when the request went out.
    void keepStoredUserAsNow();
    const std::optional<std::string>& userToKeep() const { return m_userToKeep; }

    // The run's own: the requests answered with the corpus entry.
    void setTestedAction(ScriptedTransport::Matcher tested) { m_tested = std::move(tested); }
    // Sends the tested action's requests over real HTTP to a server that
    // streams `entry`'s reply; what they sent is read from the result.
    std::shared_ptr<const StreamingTransport> streamTestedAction(const Entry& entry);
    // Turns the loop in wall time, each turn a frame, until no request is on
    // its way over HTTP or `seconds` passed; false in that case.
    bool awaitNetwork(double seconds);
    // The same until `done`; meanwhile the virtual clock moves on as wall
    // time does, so timers come due (a poll's pause after a failure).
    bool awaitWhileTimePasses(const std::function<bool()>& done, double seconds);

    // Messaging and push through the application's own HTTP clients to the
    // services at `base` (a local server), instead of the in-process hub and
    // no push service at all. Before the launch.
    void reachServicesAt(const std::string& base);

private:
    bool awaitInWallTime(const std::function<bool()>& done, double seconds, bool clockFollows);

    // Before the host: the host's last steps may still reach the servers, which report to it.
    FrameMeter m_frames;
    LaunchHost m_launch;
    long m_steps = 0;
    ScriptedTransport::Matcher m_tested;
    std::optional<std::string> m_userToKeep;
};

// The requests for `path` that carry `sentWith`.
ScriptedTransport::Matcher requestsOf(const std::string& path, const Entries& sentWith = {});

// "USER" as stored now, printed.
std::string storedUser();

} // namespace hostile
