#include "Action.h"

#include "Reply.h"

// System messages, kept per role: "type" 1 for investors, 2 for the project side.
namespace {

fnd::Value getMessages(ReadingCall& call)
{
    call.caller();
    long type = fnd::intValue(fnd::Value(call.entry("type")));
    if (type != 1 && type != 2)
        refuse("未知的消息类型");
    fnd::Value chosen = fnd::Value::array();
    for (const auto& message : call.state.messages) {
        if (fnd::intValue(fnd::at(message, "type")) == type)
            chosen.push_back(message);
    }
    return reply::page("messages", chosen, call.pageNo());
}

} // namespace

void addMessageActions(ActionTable& table)
{
    table["/message/getMessages.json"] = getMessages;
}
