#include "hostile/HostileScreen.h"

namespace hostile {

namespace {

// Filled by the subsystems' initialisers before main() runs the tests.
std::vector<Screen>& registry()
{
    static std::vector<Screen> screens;
    return screens;
}

} // namespace

bool join(std::vector<Screen> screens)
{
    for (Screen& screen : screens)
        registry().push_back(std::move(screen));
    return true;
}

const std::vector<Screen>& joinedScreens()
{
    return registry();
}

} // namespace hostile
