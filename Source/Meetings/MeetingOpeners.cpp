#include "Meetings/MeetingOpeners.h"

#include "Foundation/TypeName.h"
#include "Messages/openServiceChat.h"
#include "Projects/conferenceProjectDetail.h"
#include "UI/NavigationController.h"

void openConferenceProjectDetail(ui::ViewController& from, const std::string& projectId)
{
    ui::NavigationController* navigation = from.navigationController();
    if (!navigation)
        return;
    auto details = conferenceProjectDetail::create();
    details->setProjectid(projectId);
    details->setHidesBottomBarWhenPushed(true);
    navigation->push(details, true);
}

void openMeetingServiceChat(ui::ViewController& from, bool animated)
{
    // A screen that was itself pushed without the tab bar keeps its flag;
    // a tab's screen gets the bar back when the chat is left.
    openServiceChat(from, animated, !from.hidesBottomBarWhenPushed());
}

void popToProjectDetails(ui::NavigationController& navigation)
{
    // The projects subsystem's details screen, which arranging starts from.
    popToLastScreenOfClass(navigation, "projectDetailsVC");
}

void popToLastScreenOfClass(ui::NavigationController& navigation, const std::string& className)
{
    const auto& stack = navigation.viewControllers();
    for (auto screen = stack.rbegin(); screen != stack.rend(); ++screen) {
        if (fnd::typeName(typeid(**screen)) == className) {
            navigation.popTo(**screen, true);
            return;
        }
    }
}
