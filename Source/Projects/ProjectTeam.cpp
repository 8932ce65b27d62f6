/*
 * Turns the details' team JSON text into member records, keeping the order of the list and
 * skipping whatever is not a member object.
 */
#include "Projects/ProjectTeam.h"

#include "Foundation/Log.h"
#include "Foundation/Value.h"

namespace {

std::string memberText(const fnd::Value& member, const char* key)
{
    // Numbers and other primitive values become their display text; objects, arrays and absent
    // keys give the empty text.
    const fnd::Value& value = fnd::at(member, key);
    return value.is_primitive() ? fnd::displayText(value) : std::string();
}

} // namespace

std::vector<projectMember> jsonstring(const std::optional<std::string>& team)
{
    std::vector<projectMember> members;
    if (!team || team->empty())
        return members;
    std::optional<fnd::Value> parsed = fnd::parseJSON(*team);
    if (!parsed || !parsed->is_array()) {
        fnd::log("project details: the team is not a JSON list; shown without members");
        return members;
    }
    for (const fnd::Value& member : *parsed) {
        if (!member.is_object())
            continue;
        members.push_back({memberText(member, "avatar"), memberText(member, "name"), memberText(member, "position"),
                           memberText(member, "intro")});
    }
    return members;
}
