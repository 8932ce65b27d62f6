/*
 * Builds what the two meeting-time screens share: the title and customer-service button, the city
 * and month labels, the two grids at fixed places, the next button, and the request for the
 * project's offered days. The grids object is made in the constructor from the inset screen width,
 * so it exists before placeArrangingViews sets the frames of its views. A success reply goes first
 * to offeredDaysArrived, then, if its "data" reads as offered days, to the month label and the
 * grids. Button closures capture the screen weakly, so a tap after it is gone does nothing.
 */
#include "Meetings/MeetingTimeScreen.h"

#include "Core/CustomLabel.h"
#include "Core/HouseLook.h"
#include "Core/ScreenRequest.h"
#include "Core/ScreenSize.h"
#include "Core/ZVUser.h"
#include "Foundation/Log.h"
#include "Foundation/Memory.h"
#include "Meetings/MeetingOpeners.h"
#include "Meetings/MeetingsLook.h"
#include "UI/Button.h"

namespace {

// Each grid sits this far from both screen edges, so the width given to create() is the screen
// width less twice this, the same width as the frames set below.
constexpr double kGridInset = 8;

// Callers add the label to a view themselves.
std::shared_ptr<CustomLabel> label(const gfx::Rect& frame, const std::string& text, double size, gfx::Color color)
{
    auto made = CustomLabel::create(frame);
    made->setText(text);
    made->setTextFont(size);
    made->setTextColor(color);
    return made;
}

} // namespace

MeetingTimeScreen::MeetingTimeScreen(MeetingTimeGrids::Options options)
    : m_grids(MeetingTimeGrids::create(screenWidth() - 2 * kGridInset, options))
{
}

void MeetingTimeScreen::setUpNavigation(bool chatAnimated)
{
    setTitle("安排会议");
    // The animation flag is captured by value and the screen weakly, so the bar item does not keep
    // the screen alive.
    navigationItem().setRightBarButtonItem(meetingsLook::kefuItem([weak = fnd::weakRef(this), chatAnimated] {
        if (auto self = weak.lock())
            self->conanct(chatAnimated);
    }));
}

void MeetingTimeScreen::placeArrangingViews(ui::View& container)
{
    // Places are fixed points from the container's top: the city label at 16 and 48, the day grid
    // from 118 and the time grid from 324. Each grid keeps the height it was created with; only
    // its origin and width are set here.
    const double width = screenWidth();
    container.addSubview(label({16, 16, 70, 16}, "会议城市", 16, HouseColors::text));
    // `city` is read once here, so it must be set before the views are placed.
    m_citys = label({16, 48, 60, 24}, city, 14, HouseColors::themeRed);
    m_citys->setTextAlignment(gfx::TextAlignment::Center);
    container.addSubview(m_citys);
    container.addSubview(label({16, 92, 64, 16}, "选择日期", 16, HouseColors::text));
    m_monthlable = label({90, 92, 100, 16}, "", 12, HouseColors::themeRed);
    container.addSubview(m_monthlable);
    ui::CollectionView& days = *m_grids->dayCollectionView();
    days.setFrame({kGridInset, 118, width - 2 * kGridInset, days.frame().height()});
    container.addSubview(m_grids->dayCollectionView());
    container.addSubview(label({16, 298, 96, 16}, "选择开始时间", 16, HouseColors::text));
    ui::CollectionView& times = *m_grids->timeCollectionView();
    times.setFrame({kGridInset, 324, width - 2 * kGridInset, times.frame().height()});
    container.addSubview(m_grids->timeCollectionView());
}

std::shared_ptr<ui::Button> MeetingTimeScreen::makeNextButton(const gfx::Rect& frame, double cornerRadius)
{
    auto button = ui::Button::create(ui::ButtonType::Custom, frame);
    button->setBackgroundColor(HouseColors::themeRed);
    button->setTitle("下一步");
    button->setTitleColor(gfx::Color::white());
    button->titleLabel().setFont(gfx::Font::system(18));
    button->setCornerRadius(cornerRadius);
    button->setClipsToBounds(cornerRadius > 0);
    button->addAction([weak = fnd::weakRef(this)](ui::Button&) {
        if (auto self = weak.lock())
            self->complete();
    });
    return button;
}

void MeetingTimeScreen::getMeetting()
{
    // projectUid is read when the request is made, so it must be set before this call.
    ZVUser::getMeetingTimesWithProjectUid(projectUid, ScreenRequest(*this).onSuccess([this](const fnd::Value& reply) {
        showOfferedDays(reply);
    }));
}

void MeetingTimeScreen::showOfferedDays(const fnd::Value& reply)
{
    // The subclass hook sees every success reply, including one whose data turns out empty or
    // unreadable below.
    offeredDaysArrived(reply);
    const fnd::Value& data = fnd::at(reply, "data");
    // Empty data leaves the month label and the grids as they were.
    if (fnd::textForm(data).empty())
        return;
    std::optional<OfferedDays> offered = OfferedDays::fromData(data);
    // fromData has already logged the reason.
    if (!offered)
        return;
    // The label is read before the move on the next line leaves the optional moved-from.
    m_monthlable->setText(offered->monthLabel());
    m_grids->setOfferedDays(std::move(*offered));
}

void MeetingTimeScreen::conanct(bool animated)
{
    openMeetingServiceChat(*this, animated);
}
