#include "Meetings/makeConferenceVc.h"

#include "Core/HouseLook.h"
#include "Core/ScreenSize.h"
#include "Core/helperTool.h"
#include "Meetings/MeetingsLook.h"
#include "Meetings/ServiceTime.h"
#include "Meetings/makeSureConferenceVC.h"
#include "UI/Button.h"
#include "UI/NavigationBar.h"
#include "UI/NavigationController.h"
#include "UI/ScrollView.h"

namespace {

constexpr double kContentHeight = 532;
constexpr double kButtonHeight = 40;
// From the bottom of the screen to the button's top: the navigation bar takes
// its height off the screen, so the button ends at the bottom of the view.
constexpr double kButtonRise = HouseMeasures::navigationBarBottom + kButtonHeight;

} // namespace

std::shared_ptr<makeConferenceVc> makeConferenceVc::create()
{
    return std::shared_ptr<makeConferenceVc>(new makeConferenceVc());
}

makeConferenceVc::makeConferenceVc()
    : MeetingTimeScreen({.timeGridHeight = 160, .timeCornerRadius = 10, .partsOpenBeforeChoice = false})
{
}

void makeConferenceVc::viewDidLoad()
{
    setUpNavigation(true);
    setEdgesForExtendedLayout(ui::RectEdgeNone);
    view()->setBackgroundColor(gfx::Color::white());
    const double width = screenWidth();
    m_scrollView = ui::ScrollView::create({0, 0, width, screenHeight() - ui::NavigationBar::kHeight});
    m_scrollView->setName("scrollView");
    m_scrollView->setBackgroundColor(gfx::Color::white());
    m_scrollView->setContentSize({width, kContentHeight});
    m_scrollView->setScrollEnabled(false);
    m_scrollView->setShowsVerticalScrollIndicator(false);
    m_scrollView->setShowsHorizontalScrollIndicator(false);
    view()->addSubview(m_scrollView);
    placeArrangingViews(*m_scrollView);
    m_completeAction = makeNextButton({0, screenHeight() - kButtonRise, width, kButtonHeight}, 0);
    view()->addSubview(m_completeAction);
    getMeetting();
}

void makeConferenceVc::complete()
{
    std::optional<std::string> time = grids().chosenTime();
    std::optional<fnd::Date> day = grids().chosenDay();
    if (!time || !day) {
        helperTool::showMessage("请选择时间");
        return;
    }
    // A day the project offers no meeting on has no city to meet in: the
    // server would refuse it, so it is refused here in so many words.
    const meetingMd* entry = grids().chosenEntry();
    if (!entry || !entry->cityId || entry->cityId->empty()) {
        helperTool::showMessage("该日期不可预约，请选择其他日期");
        return;
    }
    auto next = makeSureConferenceVC::create();
    next->projectId = projectId;
    next->address = address;
    next->projectUid = projectUid;
    next->projectName = projectName;
    next->city = city;
    next->cityId = entry->cityId;
    next->index = grids().chosenEntryIndex();
    next->time = serviceTime::meetingTimeText(*day, *time);
    next->date = *day;
    next->selectTime = *time;
    meetingsLook::clearBackTitle(*this);
    if (ui::NavigationController* navigation = navigationController())
        navigation->push(next, true);
}
