#include "Action.h"


void refuse(const std::string& message)
{
    throw ActionError(message);
}

const std::string& ActionCall::entry(std::string_view key) const
{
    const std::string* value = request.find(key);
    if (!value)
        refuse("缺少参数：" + std::string(key));
    return *value;
}

std::string ActionCall::optionalEntry(std::string_view key) const
{
    const std::string* value = request.find(key);
    return value ? *value : std::string();
}

long ActionCall::pageNo() const
{
    long page = fnd::intValue(fnd::Value(optionalEntry("pageNo")));
    return page < 1 ? 1 : page;
}

fnd::Value& ActionCall::caller() const
{
    fnd::Value* user = state.userByUid(optionalEntry("uid"));
    if (!user)
        refuse("请先登录");
    return *user;
}

fnd::Value& ActionCall::investor() const
{
    fnd::Value& user = caller();
    long role = fnd::intValue(fnd::at(user, "roleId"));
    if (role != 1 && role != 3)
        refuse("只有投资人可以进行此操作");
    return user;
}

fnd::Value& ActionCall::projectSide() const
{
    fnd::Value& user = caller();
    if (fnd::intValue(fnd::at(user, "roleId")) != 2)
        refuse("只有项目方可以进行此操作");
    return user;
}
