// The meetings screens in the hostile-reply run: the investor's and the project side's meetings.
#include <string>

#include "hostile/HostileScreen.h"
#include "hostile/HostileWorld.h"

namespace {

[[maybe_unused]] const bool joined = hostile::join({
    {"meetings tab, investor", {}, [](hostile::World& world, const std::string&) { world.openTab(1, "会议"); }},
    {"meetings tab, project side", {}, [](hostile::World& world, const std::string&) { world.openTab(2, "会议"); }},
});

} // namespace
