/*
 * Builds the project side's personal centre by handing PersonCentreVC a role with two one-row
 * sections, feedback and settings number 2. The role also carries that side's table height, text
 * width share, information number and bar handling.
 */
#include "Profile/FApersonVC.h"

#include "Profile/PersonCentreRows.h"

namespace {

PersonCentreRole projectSideCentre()
{
    PersonCentreRole role;
    role.sections = {
        {{"项目方意见反馈", "意见反馈", makeFeedbackScreen}},
        {{"设置", "设置", [] { return makeSettingsScreen(2); }}},
    };
    role.tableHeight = 240;
    role.textWidthShare = 1.0 / 3;
    role.informationNum = 2;
    role.pushesInformationAnimated = true;
    role.managesOwnBars = true;
    return role;
}

} // namespace

std::shared_ptr<FApersonVC> FApersonVC::create()
{
    return std::shared_ptr<FApersonVC>(new FApersonVC());
}

FApersonVC::FApersonVC()
    : PersonCentreVC(projectSideCentre())
{
}
