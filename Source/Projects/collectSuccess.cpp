/*
 * Posts and reads the "collectSuccess" notification. The collect button is the sender, and its
 * project id also goes under the userInfo's "projectId".
 */
#include "Projects/collectSuccess.h"

#include "Core/CustomButton.h"
#include "Foundation/NotificationCenter.h"

void postCollectSuccess(const CustomButton& collectButton)
{
    fnd::NotificationCenter::defaultCenter().post(kCollectSuccessNotification, &collectButton,
                                                  fnd::Value {{"projectId", collectButton.projectId}});
}

std::string collectSuccessProjectId(const fnd::Notification& notification)
{
    return fnd::displayText(fnd::at(notification.userInfo, "projectId"));
}
