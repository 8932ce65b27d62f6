/*
 * Holds the process-wide ScreenOpeners in an fnd::Installed slot whose fallback is
 * NoScreenOpeners. shared() returns whatever is currently installed, and install() replaces it.
 * Each fallback opener logs the screen it did not open. Those that report a result give false or
 * nullptr.
 */
#include "Core/ScreenOpeners.h"

#include "Foundation/Installed.h"
#include "Foundation/Log.h"

namespace {

// Before App installs its openers (a test of one subsystem alone), a tap that
// would leave the subsystem does nothing and says why.
class NoScreenOpeners final : public ScreenOpeners {
public:
    bool openServiceChat(ui::ViewController&, bool, bool, const std::string&) override
    {
        return refuse("the service chat");
    }
    void openMeetingArranging(ui::NavigationController&, const MeetingProject&) override { refuse("arranging"); }
    void openMeetingProjectDetails(ui::NavigationController&, const std::string&) override
    {
        refuse("a meeting's project details");
    }
    std::shared_ptr<ui::ViewController> makeFollowedProjects(long) override
    {
        refuse("the followed or collected projects");
        // nullptr tells the caller there is nothing to push.
        return nullptr;
    }
    void openPreferenceForm(ui::NavigationController&, long, std::function<void()>) override
    {
        refuse("the preference form");
    }

private:
    static bool refuse(const char* screen)
    {
        fnd::log(std::string("not opened: ") + screen + " (no screen openers are installed)");
        return false;
    }
};

// constinit requires constant initialisation. The lambda builds the fallback openers.
constinit fnd::Installed<ScreenOpeners> g_openers{
    "screen openers", []() -> std::shared_ptr<ScreenOpeners> { return std::make_shared<NoScreenOpeners>(); }};

} // namespace

ScreenOpeners& ScreenOpeners::shared()
{
    return g_openers.current();
}

void ScreenOpeners::install(std::shared_ptr<ScreenOpeners> openers)
{
    g_openers.install(std::move(openers));
}
