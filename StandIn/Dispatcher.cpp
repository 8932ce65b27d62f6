/*
 * Builds the action table once, from the user, project, collection, meeting and message groups,
 * and routes each request to the action it names. handle() wraps run() so that any exception
 * becomes a failed reply. run() deciphers "v" with kDESKey, parses the text, logs it, finds the
 * action and then runs it under the state lock. upload() reads the kept uploads under the same
 * lock.
 */
#include "Dispatcher.h"

#include <exception>
#include <mutex>
#include <utility>

#include "ChinaTime.h"
#include "Core/LWDES.h"
#include "Foundation/Log.h"
#include "Reply.h"

namespace {

ActionTable allActions()
{
    ActionTable actions;
    addUserActions(actions);
    addProjectActions(actions);
    addCollectionActions(actions);
    addMeetingActions(actions);
    addMessageActions(actions);
    return actions;
}

} // namespace

Dispatcher::Dispatcher(DemoState& state, RequestLog& log)
    : m_state(state)
    , m_log(log)
    , m_actions(allActions())
{
}

fnd::Value Dispatcher::handle(const std::optional<std::string>& v, const std::optional<Upload>& file)
{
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
    std::shared_lock lock(m_stateLock);
    const Upload* found = m_state.uploads.find(name);
    if (!found)
        return std::nullopt;
    // Copied before the shared lock is released, because `found` points into state that a changing
    // action may alter.
    return *found;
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
    // Logged before the action is looked up, so unknown actions are recorded as well.
    m_log.add(*request);

    auto found = m_actions.find(request->action);
    if (found == m_actions.end())
        return reply::failed("未知的接口：" + request->action);
    const Action& action = found->second;
    // Read once per request, so every time an action works out is measured from the same moment.
    const int64_t nowMs = chinaTime::nowMs();
    if (action.onlyReads()) {
        std::shared_lock lock(m_stateLock);
        // std::as_const hands a read-only action the state as const while other readers may share
        // it.
        ReadingCall call {{*request}, std::as_const(m_state), file, nowMs};
        return action(call);
    }
    std::unique_lock lock(m_stateLock);
    ActionCall call {{*request}, m_state, file, nowMs};
    return action(call);
}
