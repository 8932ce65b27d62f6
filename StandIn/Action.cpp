/*
 * Implements the helpers of an action call. A missing required entry, or a caller without the
 * needed role, ends the call through refuse, which throws ActionError. Both call templates are
 * built here, one for a call that changes the state and one for a call that only reads it.
 */
#include "Action.h"

void refuse(const std::string& message)
{
    throw ActionError(message);
}

const std::string& RequestEntries::entry(std::string_view key) const
{
    const std::string* value = request.find(key);
    if (!value)
        refuse("缺少参数：" + std::string(key));
    return *value;
}

std::string RequestEntries::optionalEntry(std::string_view key) const
{
    const std::string* value = request.find(key);
    return value ? *value : std::string();
}

long RequestEntries::pageNo() const
{
    // Anything read below 1 is raised to 1. For example, 0 or -3 give page 1, and "4" gives 4.
    long page = fnd::intValue(fnd::Value(optionalEntry("pageNo")));
    return page < 1 ? 1 : page;
}

template <typename State>
typename BasicCall<State>::User& BasicCall<State>::caller() const
{
    User* user = state.userByUid(optionalEntry("uid"));
    // A uid that names no user refuses the call.
    if (!user)
        refuse("请先登录");
    return *user;
}

template <typename State>
typename BasicCall<State>::User& BasicCall<State>::investor() const
{
    User& user = caller();
    long role = fnd::intValue(fnd::at(user, "roleId"));
    // roleId 1 or 3 passes, and any other roleId is refused.
    if (role != 1 && role != 3)
        refuse("只有投资人可以进行此操作");
    return user;
}

template <typename State>
typename BasicCall<State>::User& BasicCall<State>::projectSide() const
{
    User& user = caller();
    if (fnd::intValue(fnd::at(user, "roleId")) != 2)
        refuse("只有项目方可以进行此操作");
    return user;
}

// The template members are defined only in this file, so they are built here for both states that
// other files use.
template struct BasicCall<DemoState>;
template struct BasicCall<const DemoState>;
