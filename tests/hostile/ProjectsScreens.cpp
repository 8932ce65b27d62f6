// The projects screens in the hostile-reply run: the investor's project list and the project side's own project.
#include <string>

#include "hostile/HostileScreen.h"
#include "hostile/HostileWorld.h"

namespace {

[[maybe_unused]] const bool joined = hostile::join({
    {"projects tab, investor", {}, [](hostile::World& world, const std::string&) { world.openTab(1, "项目"); }},
    {"projects tab, project side", {}, [](hostile::World& world, const std::string&) { world.openTab(2, "项目"); }},
});

} // namespace
