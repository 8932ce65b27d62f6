#pragma once
#include <functional>
#include <memory>
#include <string>

namespace ui {
class NavigationController;
class ViewController;
} // namespace ui

// The project a meeting is arranged with, as its details show it.
struct MeetingProject {
    std::string projectId;
    std::string projectUid;
    std::string projectName;
    std::string address;
    std::string city;
};

// Where one subsystem's screens lead into another's. A subsystem includes
// only Core and Platform, so it opens another subsystem's screen through
// these: Source/App, which composes the subsystems, installs its openers
// before launch (installScreenOpeners() in App/AppScreenOpeners.h, called by
// main() and by the test host). Until then every opener opens nothing and
// logs a line saying so.
//
//   ScreenOpeners::shared().openServiceChat(*this, true, false, projectName);
class ScreenOpeners {
public:
    virtual ~ScreenOpeners() = default;

    // The installed openers, or those that open nothing.
    static ScreenOpeners& shared();
    // Process-wide; nullptr puts back the openers that open nothing.
    static void install(std::shared_ptr<ScreenOpeners> openers);

    // Messages: the customer-service chat pushed on `opener`'s stack, the
    // tab bar hidden (see Messages/openServiceChat.h for the flag, the
    // greeting and the wait for the service account). Whether it was pushed at once.
    virtual bool openServiceChat(ui::ViewController& opener, bool animated, bool clearsFlagAfterPush,
                                 const std::string& projectName) = 0;

    // Meetings: the first arranging step ("安排会议") for `project`, pushed
    // on `navigation` without animation, the tab bar hidden.
    virtual void openMeetingArranging(ui::NavigationController& navigation, const MeetingProject& project) = 0;

    // Projects: a project's details opened from a meeting ("项目详情"),
    // pushed on `navigation`, animated, the tab bar hidden.
    virtual void openMeetingProjectDetails(ui::NavigationController& navigation, const std::string& projectId) = 0;

    // Projects: the investor's followed (`number` 1) or collected (2)
    // projects, for the caller to push; nullptr when there is none to open.
    virtual std::shared_ptr<ui::ViewController> makeFollowedProjects(long number) = 0;

    // Profile: the investor's preference form ("投资偏好") pushed on
    // `navigation` without animation, the tab bar hidden. `num` says where it
    // was opened from (1 the home list); `block` runs after a successful save.
    virtual void openPreferenceForm(ui::NavigationController& navigation, long num, std::function<void()> block) = 0;
};
