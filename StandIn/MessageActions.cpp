#include "Action.h"

#include "Reply.h"

// System messages, kept per role: "type" 1 for investors, 2 for the project
// side. The demo's own are for everyone of the role; one a meeting left names
// its one reader by "uid".
namespace {

fnd::Value getMessages(ReadingCall& call)
{
    const std::string uid = fnd::textForm(fnd::at(call.caller(), "uid"));
    long type = fnd::intValue(fnd::Value(call.entry("type")));
    if (type != 1 && type != 2)
        refuse("未知的消息类型");
    fnd::Value chosen = fnd::Value::array();
    for (const auto& message : call.state.messages) {
        const fnd::Value& reader = fnd::at(message, "uid");
        if (fnd::intValue(fnd::at(message, "type")) == type && (reader.is_null() || fnd::textForm(reader) == uid))
            chosen.push_back(message);
    }
    return reply::page("messages", chosen, call.pageNo());
}

} // namespace

void addMessageActions(ActionTable& table)
{
    table["/message/getMessages.json"] = getMessages;
}
