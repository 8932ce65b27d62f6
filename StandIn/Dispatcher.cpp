#include "Dispatcher.h"

#include <exception>

#include "ChinaTime.h"
#include "Core/LWDES.h"
#include "Foundation/Log.h"
#include "Reply.h"

Dispatcher::Dispatcher(DemoState& state, RequestLog& log)
    : m_state(state)
    , m_log(log)
{
    addUserActions(m_actions);
    addProjectActions(m_actions);
    addCollectionActions(m_actions);
    addMeetingActions(m_actions);
    addMessageActions(m_actions);
}

fnd::Value Dispatcher::handle(const std::optional<std::string>& v, const std::optional<Upload>& file)
{
    std::lock_guard lock(m_mutex);
    try {
        return run(v, file);
    } catch (const ActionError& refusal) {
        return reply::failed(refusal.what());
    } catch (const std::exception& fault) {
        fnd::log(std::string("standin: action failed: ") + fault.what());
        return reply::failed("服务器内部错误");
    } catch (...) {
        fnd::log("standin: action failed");
        return reply::failed("服务器内部错误");
    }
}

std::optional<Upload> Dispatcher::upload(const std::string& name)
{
    std::lock_guard lock(m_mutex);
    auto found = m_state.uploads.find(name);
    if (found == m_state.uploads.end())
        return std::nullopt;
    return found->second;
}

fnd::Value Dispatcher::run(const std::optional<std::string>& v, const std::optional<Upload>& file)
{
    if (!v)
        return reply::failed("缺少表单字段 v");
    auto text = LWDES::decodeStringFromDesString(*v, kDESKey);
    if (!text)
        return reply::failed("请求无法解密：v 不是有效的密文");
    auto request = parseRequestText(*text);
    if (!request)
        return reply::failed("请求格式错误：应为“接口路径?参数=值&…”");
    m_log.write(*request);

    auto action = m_actions.find(request->action);
    if (action == m_actions.end())
        return reply::failed("未知的接口：" + request->action);
    ActionCall call {*request, m_state, file, chinaTime::nowMs()};
    return action->second(call);
}
