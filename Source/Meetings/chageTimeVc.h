#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include "Foundation/Date.h"
#include "Foundation/Value.h"
#include "Meetings/MeetingTimeScreen.h"

namespace ui {
class Button;
}

// What the time editor hands back: the new time slot and day, the city it was
// given, and, once the offered days are known, the new day's entry and its city code.
struct MeetingTimeChoice {
    std::string slot;
    fnd::Date day;
    std::string city;
    std::optional<std::string> cityId;
    std::optional<size_t> index;
};

// Changes the day and time chosen in the first arranging step, from the
// second: the same grids with the present choice drawn as chosen. "下一步"
// hands the choice back through `block` and returns; the back button returns
// nothing.
class chageTimeVc : public MeetingTimeScreen {
public:
    static std::shared_ptr<chageTimeVc> create();

    // Set before the screen is shown (with `projectUid` and `city`).
    fnd::Date selectDayDate;
    std::string selctTime;
    std::function<void(const MeetingTimeChoice& choice)> block;

protected:
    chageTimeVc();
    void viewDidLoad() override;
    void complete() override;
    void offeredDaysArrived(const fnd::Value& reply) override;

private:
    std::shared_ptr<ui::Button> m_completeAction;
};
