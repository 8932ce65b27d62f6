#pragma once
#include <cstdint>
#include <string>
#include "Host/Driver.h"
#include "Host/Outcome.h"
#include "support/LaunchHost.h"

// The world one hostile run plays in: the test host (virtual clock, scripted
// transport and fetcher, a data folder of its own) with the messaging service
// played in process, and the steps a screen's reach() takes.
namespace hostile {

class World {
public:
    World() = default;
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
    // code check before the form). The action under test keeps its entry.
    void answer(const std::string& action, const std::string& body);

    // A step of reach() that must work: a failure is the harness's own fault
    // (the screen moved or was renamed), reported as such.
    void step(const host::Outcome& outcome);
    // Lets animations and screen changes finish.
    void settle();

    // The run's own: the action answered with the corpus entry.
    void setTestedAction(std::string action) { m_testedAction = std::move(action); }

private:
    LaunchHost m_launch;
    std::string m_testedAction;
};

} // namespace hostile
