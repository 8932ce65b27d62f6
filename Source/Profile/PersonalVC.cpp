/*
 * Builds the investor's personal centre: investorCentre fills a PersonCentreRole that
 * PersonCentreVC turns into the header and rows, and create is the only way to make one, since the
 * constructor is protected.
 */
#include "Profile/PersonalVC.h"

#include "Core/ScreenOpeners.h"
#include "Profile/PersonCentreRows.h"

namespace {

PersonCentreRole investorCentre()
{
    PersonCentreRole role;
    role.sections = {
        {
            {"钱袋", "我跟进的项目", [] { return ScreenOpeners::shared().makeFollowedProjects(1); }},
            {"心", "投资偏好", makePreferenceScreen},
            {"首页 收藏@2x副本", "收藏的项目", [] { return ScreenOpeners::shared().makeFollowedProjects(2); }},
        },
        {{"反馈", "意见反馈", makeFeedbackScreen}},
        {{"设置", "设置", [] { return makeSettingsScreen(1); }}},
    };
    // The false flags leave bar handling to the investor's tab bar and push personal information
    // without animation.
    role.tableHeight = 400;
    role.textWidthShare = 1.0 / 2;
    role.informationNum = 0;
    role.pushesInformationAnimated = false;
    role.managesOwnBars = false;
    return role;
}

} // namespace

std::shared_ptr<PersonalVC> PersonalVC::create()
{
    return std::shared_ptr<PersonalVC>(new PersonalVC());
}

PersonalVC::PersonalVC()
    : PersonCentreVC(investorCentre())
{
}
