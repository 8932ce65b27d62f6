#include "Meetings/MeetingOpeners.h"

#include "Core/ScreenOpeners.h"
#include "Foundation/TypeName.h"
#include "UI/NavigationController.h"

void openConferenceProjectDetail(ui::ViewController& from, const std::string& projectId)
{
    ui::NavigationController* navigation = from.navigationController();
    if (!navigation)
        return;
    ScreenOpeners::shared().openMeetingProjectDetails(*navigation, projectId);
}

void openMeetingServiceChat(ui::ViewController& from, bool animated)
{
    // A screen that was itself pushed without the tab bar keeps its flag;
    // a tab's screen gets the bar back when the chat is left.
    ScreenOpeners::shared().openServiceChat(from, animated, !from.hidesBottomBarWhenPushed(), "");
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
