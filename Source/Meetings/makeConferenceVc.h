#pragma once
#include <memory>
#include <string>
#include "Meetings/MeetingTimeScreen.h"

namespace ui {
class Button;
class ScrollView;
} // namespace ui

// The first step of arranging a meeting, "安排会议": the project's offered days
// on a four-week grid and the half-hour starting times of the chosen day;
// "下一步" hands the choice to the second step. Opened from a project's details,
// which sets the project's fields (and `projectUid`, `city` of the base) first.
class makeConferenceVc : public MeetingTimeScreen {
public:
    static std::shared_ptr<makeConferenceVc> create();

    std::string address;
    std::string projectId;
    std::string projectName;

protected:
    makeConferenceVc();
    void viewDidLoad() override;
    void complete() override;

private:
    std::shared_ptr<ui::ScrollView> m_scrollView;
    std::shared_ptr<ui::Button> m_completeAction;
};
