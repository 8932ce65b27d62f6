#include "hostile/HostileWorld.h"

#include <gtest/gtest.h>

#include "support/RequestDecoder.h"
#include "support/ScriptedTransport.h"

namespace hostile {

namespace {

// Long enough for a push or an alert's animation and the screen change after it.
constexpr double kSettleSeconds = 0.5;

} // namespace

void World::launchSignedOut()
{
    m_launch.leaveGuide();
    m_launch.launch();
    settle();
}

void World::launchSignedIn(int32_t roleId)
{
    m_launch.leaveGuide();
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
    if (action != m_testedAction)
        host().transport().on(actionIs(action), ScriptedTransport::reply(body));
}

void World::step(const host::Outcome& outcome)
{
    if (!outcome)
        ADD_FAILURE() << "reaching the screen failed: " << outcome.message();
    settle();
}

void World::settle()
{
    driver().advance(kSettleSeconds);
}

} // namespace hostile
