#pragma once
#include <memory>
#include <string>
#include "Meetings/OfferedTimesDraft.h"
#include "UI/IndexPath.h"
#include "UI/TableViewCell.h"

class CustomButton;
class CustomLabel;

// Told by a row of the offered-times editor that one of its part buttons was
// tapped; the button carries its part in `which` ("1", "2", "3") and its row
// in `indexPath`.
class cellbuttondeleagte {
public:
    virtual ~cellbuttondeleagte() = default;
    virtual void addaciton(CustomButton& button) = 0;
};

// One day of the offered-times editor in five columns: weekday over month and
// day, the city, then morning, afternoon and evening, each "可约" while it can
// be booked or "不可约" in theme red. The cell only shows a row of the draft;
// the screen owns the row and changes it when a button is tapped.
class ProjectMeetingCell : public ui::TableViewCell {
public:
    static constexpr double kHeight = 48;

    static std::shared_ptr<ProjectMeetingCell> create(ui::TableViewCellStyle style, const std::string& reuseIdentifier);

    // Shows `row`, which lies at `indexPath`; every element is set from it.
    void show(const OfferedTimesDraft::Row& row, const ui::IndexPath& indexPath);

    std::weak_ptr<cellbuttondeleagte> delegate;

    std::shared_ptr<CustomLabel> weekLabel;
    std::shared_ptr<CustomLabel> dateLabel;
    std::shared_ptr<CustomButton> cityButton;
    std::shared_ptr<CustomButton> morningButton;
    std::shared_ptr<CustomButton> afternoonButton;
    std::shared_ptr<CustomButton> nightButton;

protected:
    ProjectMeetingCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier);

private:
    void partTapped(CustomButton& button);
};
