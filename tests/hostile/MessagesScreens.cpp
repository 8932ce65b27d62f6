// The messages screens in the hostile-reply run: the conversation list of either role.
#include <string>

#include "hostile/HostileScreen.h"
#include "hostile/HostileWorld.h"

namespace {

[[maybe_unused]] const bool joined = hostile::join({
    {"messages tab, investor", {}, [](hostile::World& world, const std::string&) { world.openTab(1, "消息"); }},
    {"messages tab, project side", {}, [](hostile::World& world, const std::string&) { world.openTab(2, "消息"); }},
});

} // namespace
