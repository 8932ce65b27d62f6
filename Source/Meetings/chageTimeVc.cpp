#include "Meetings/chageTimeVc.h"

#include "Core/ReplyConvention.h"
#include "Core/ScreenSize.h"
#include "Core/helperTool.h"
#include "Foundation/Log.h"
#include "UI/Button.h"
#include "UI/NavigationController.h"

std::shared_ptr<chageTimeVc> chageTimeVc::create()
{
    return std::shared_ptr<chageTimeVc>(new chageTimeVc());
}

chageTimeVc::chageTimeVc()
    : MeetingTimeScreen({.timeGridHeight = 128, .timeCornerRadius = 5, .partsOpenBeforeChoice = true})
{
}

void chageTimeVc::viewDidLoad()
{
    setUpNavigation(false);
    setEdgesForExtendedLayout(ui::RectEdgeNone);
    view()->setBackgroundColor(gfx::Color::white());
    placeArrangingViews(*view());
    grids().preselect(selectDayDate, selctTime);
    m_completeAction = makeNextButton({16, 482, screenWidth() - 32, 40}, 5);
    view()->addSubview(m_completeAction);
    getMeetting();
}

void chageTimeVc::offeredDaysArrived(const fnd::Value& reply)
{
    fnd::log("dict =====" + fnd::logForm(reply, fnd::kWholeValue));
}

void chageTimeVc::complete()
{
    std::optional<std::string> time = grids().chosenTime();
    std::optional<fnd::Date> day = grids().chosenDay();
    if (!time || !day) {
        showNoticeAlert(*this, "请选择时间");
        return;
    }
    MeetingTimeChoice choice {*time, *day, city, std::nullopt, std::nullopt};
    // Without the offered days (a failed load) the day is the one handed in,
    // and the second step keeps its city code; with them, the new day must
    // have one, as in the first step.
    if (grids().offeredDays()) {
        const meetingMd* entry = grids().chosenEntry();
        if (!entry || !entry->cityId || entry->cityId->empty()) {
            helperTool::showMessage("该日期不可预约，请选择其他日期");
            return;
        }
        choice.cityId = entry->cityId;
        choice.index = grids().chosenEntryIndex();
    }
    if (auto handBack = block)
        handBack(choice);
    if (ui::NavigationController* navigation = navigationController())
        navigation->pop(true);
}
