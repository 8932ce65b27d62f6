#include "Meetings/MeetingOpeners.h"

#include "Foundation/TypeName.h"
#include "Projects/conferenceProjectDetail.h"
#include "UI/NavigationController.h"
#include "UI/View.h"

// The chat is still a plain stand-in screen here; the messages' own
// openServiceChat takes its place.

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
    ui::NavigationController* navigation = from.navigationController();
    if (!navigation)
        return;
    auto chat = ui::ViewController::create();
    chat->setTitle("岚鲸小秘书");
    chat->view()->setBackgroundColor(gfx::Color::white());
    chat->setHidesBottomBarWhenPushed(true);
    navigation->push(chat, animated);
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
    navigation.popToRoot(true);
}
