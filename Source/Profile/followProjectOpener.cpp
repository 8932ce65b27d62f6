#include "Profile/followProjectOpener.h"

#include "Foundation/Memory.h"
#include "Profile/ProfileNavigation.h"
#include "UI/NavigationController.h"
#include "UI/View.h"

std::shared_ptr<ui::ViewController> makeFollowProjectScreen(long number)
{
    auto screen = FollowProjectPlaceholder::create();
    screen->setNumber(number);
    return screen;
}

std::shared_ptr<FollowProjectPlaceholder> FollowProjectPlaceholder::create()
{
    return std::shared_ptr<FollowProjectPlaceholder>(new FollowProjectPlaceholder());
}

void FollowProjectPlaceholder::viewDidLoad()
{
    view()->setBackgroundColor(gfx::Color::rgb(239, 239, 239));
    setTitle(m_number == 1 ? "我跟进的项目" : "我收藏的项目");
    setNaviBackItem(*this, [weak = fnd::weakRef(this)] {
        if (auto self = weak.lock())
            leaveForPersonalCentre(*self, true);
    });
}

void FollowProjectPlaceholder::viewWillAppear(bool)
{
    if (ui::NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(false, false);
    setTabBarHidden(*this, true);
}
