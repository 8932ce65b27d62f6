#pragma once
#include <memory>
#include <string>
#include "Meetings/ProjectSideCardCell.h"

// A meeting waiting for the project side's answer: the card with "确认会议"
// and "取消会议" (refuse). The row ends 10 below the place line.
class firstConCell : public ProjectSideCardCell {
public:
    // The identifier its list takes it from the reuse queue under.
    static constexpr const char* kReuseIdentifier = "aaaaaa";

    static std::shared_ptr<firstConCell> create(ui::TableViewCellStyle style, const std::string& reuseIdentifier);

    std::vector<std::pair<CustomButton*, RowAction>> rowActions() const override;

    std::shared_ptr<CustomButton> sureMeeting;
    std::shared_ptr<CustomButton> jueMeetind;

protected:
    firstConCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier);
};
