#pragma once
#include <memory>
#include <string>
#include "Foundation/Value.h"
#include "Meetings/MeetingTimeGrids.h"
#include "UI/ViewController.h"

class CustomLabel;
namespace ui {
class Button;
class View;
} // namespace ui

// What the two screens that choose a meeting's day and time share (the first
// arranging step and the time editor of the second): the title "安排会议",
// the customer-service button, the labels, the two grids, the one request
// for the project's offered days and the "下一步" button.
class MeetingTimeScreen : public ui::ViewController {
public:
    // Set before the screen is shown.
    std::string projectUid; // whose offered days are asked for
    std::string city;       // shown in the city label

    MeetingTimeGrids& grids() { return *m_grids; }
    // The month label: empty until the offered days arrive.
    CustomLabel& monthlable() { return *m_monthlable; }

protected:
    explicit MeetingTimeScreen(MeetingTimeGrids::Options options);

    // The title and the customer-service button, whose chat opens `chatAnimated`.
    void setUpNavigation(bool chatAnimated);
    // The labels and both grids at their places in `container`.
    void placeArrangingViews(ui::View& container);
    // "下一步" at `frame`, calling complete().
    std::shared_ptr<ui::Button> makeNextButton(const gfx::Rect& frame, double cornerRadius);
    // Asks "/meeting/getMeetingTimes.json" once; the reply fills the grids.
    void getMeetting();
    void conanct(bool animated);

    // "下一步" was tapped.
    virtual void complete() = 0;
    // The success reply, before the grids take it.
    virtual void offeredDaysArrived(const fnd::Value&) {}

private:
    void showOfferedDays(const fnd::Value& reply);

    std::shared_ptr<MeetingTimeGrids> m_grids;
    std::shared_ptr<CustomLabel> m_monthlable;
    std::shared_ptr<CustomLabel> m_citys;
};
