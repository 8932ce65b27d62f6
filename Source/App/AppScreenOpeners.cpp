/*
 * Implements the Core ScreenOpeners interface by building each subsystem's concrete screen, so one
 * subsystem can open another's screen without including its headers. installScreenOpeners hands a
 * single shared instance to ScreenOpeners::install. Each method makes a fresh controller, copies
 * the given values into it, and then either pushes it onto the given navigation controller or
 * returns it.
 */
#include "App/AppScreenOpeners.h"

#include "Core/ScreenOpeners.h"
#include "Meetings/makeConferenceVc.h"
#include "Messages/openServiceChat.h"
#include "Profile/setFavoriteVC.h"
#include "Projects/conferenceProjectDetail.h"
#include "Projects/followProjectVC.h"
#include "UI/NavigationController.h"

namespace {

class AppScreenOpeners final : public ScreenOpeners {
public:
    bool openServiceChat(ui::ViewController& opener, bool animated, bool clearsFlagAfterPush,
                         const std::string& projectName) override
    {
        return ::openServiceChat(opener, animated, clearsFlagAfterPush, projectName);
    }

    // The five project fields are copied onto the new controller before the push, so they are
    // already set when it first appears; the push is not animated.
    void openMeetingArranging(ui::NavigationController& navigation, const MeetingProject& project) override
    {
        auto arranging = makeConferenceVc::create();
        arranging->projectId = project.projectId;
        arranging->projectUid = project.projectUid;
        arranging->projectName = project.projectName;
        arranging->address = project.address;
        arranging->city = project.city;
        arranging->setHidesBottomBarWhenPushed(true);
        navigation.push(std::move(arranging), false);
    }

    void openMeetingProjectDetails(ui::NavigationController& navigation, const std::string& projectId) override
    {
        auto details = conferenceProjectDetail::create();
        details->setProjectid(projectId);
        details->setHidesBottomBarWhenPushed(true);
        // This is the only opener that animates its push; the arranging screen and the preference
        // form appear without animation.
        navigation.push(std::move(details), true);
    }

    // Unlike the other openers, this one pushes nothing: it returns the screen, and the caller
    // decides where it goes.
    std::shared_ptr<ui::ViewController> makeFollowedProjects(long number) override
    {
        auto screen = followProjectVC::create();
        screen->setNumber(number);
        return screen;
    }

    // The block is moved into the form through setBlock rather than copied.
    void openPreferenceForm(ui::NavigationController& navigation, long num, std::function<void()> block) override
    {
        auto form = setFavoriteVC::create();
        form->setNum(num);
        form->setBlock(std::move(block));
        form->setHidesBottomBarWhenPushed(true);
        navigation.push(std::move(form), false);
    }
};

} // namespace

void installScreenOpeners()
{
    ScreenOpeners::install(std::make_shared<AppScreenOpeners>());
}
