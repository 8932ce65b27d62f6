// The profile screens in the hostile-reply run: the investor's and the project side's personal centres.
#include <string>

#include "hostile/HostileScreen.h"
#include "hostile/HostileWorld.h"

namespace {

[[maybe_unused]] const bool joined = hostile::join({
    {"profile tab, investor", {}, [](hostile::World& world, const std::string&) { world.openTab(1, "我的"); }},
    {"profile tab, project side", {}, [](hostile::World& world, const std::string&) { world.openTab(2, "我的"); }},
});

} // namespace
