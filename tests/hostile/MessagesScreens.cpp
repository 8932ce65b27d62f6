// The messages screens in the hostile-reply run: the messages tab of either
// role, whose system row shows the latest system message, and the system
// messages list it opens.
#include <string>

#include "hostile/HostileScreen.h"
#include "hostile/HostileWorld.h"

namespace {

constexpr const char* kMessages = "/message/getMessages.json";

constexpr const char* kSystemMessages =
    R"({"retCode":1,"msg":"成功","data":{"messages":[{"messageTitle":"审核通过",)"
    R"("messageDetail":"您的投资人认证已通过，欢迎使用","createTime":"1462000000000"}]},"page":{"lastPage":true}})";

hostile::Action systemMessages(int32_t type)
{
    return {.path = kMessages, .successReplies = {kSystemMessages}, .sentWith = {{"type", std::to_string(type)}}};
}

[[maybe_unused]] const bool joined = hostile::join({
    {"messages tab, investor", {systemMessages(1)},
     [](hostile::World& world, const std::string&) { world.openTab(1, "消息"); }},
    {"messages tab, project side", {systemMessages(2)},
     [](hostile::World& world, const std::string&) { world.openTab(2, "消息"); }},
    {"system messages", {systemMessages(1)},
     [](hostile::World& world, const std::string&) {
         // The tab asks for the latest message first; the list's own request comes next.
         world.answerFirst(kMessages, kSystemMessages);
         world.openTab(1, "消息");
         world.step(world.driver().tap("系统消息"));
     }},
});

} // namespace
