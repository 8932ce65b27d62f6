#pragma once
#include <memory>
#include <string>
#include "Meetings/ProjectSideCardCell.h"

// A confirmed meeting: the card with "取消会议". The row ends 10 below the
// place line.
class secondConCell : public ProjectSideCardCell {
public:
    // The identifier its list takes it from the reuse queue under.
    static constexpr const char* kReuseIdentifier = "bbbbbbb";

    static std::shared_ptr<secondConCell> create(ui::TableViewCellStyle style, const std::string& reuseIdentifier);

    std::vector<std::pair<CustomButton*, RowAction>> rowActions() const override;

    std::shared_ptr<CustomButton> cancleMeeting;

protected:
    secondConCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier);
};
