#pragma once
#include <memory>
#include <string>
#include "Meetings/ProjectSideCardCell.h"

class CustomLabel;

// An ended meeting of the project side, in grey pictures, with what became
// of it by status and the project side's remark under a line:
//
//   status   right column                      time
//   4        the server's text                 grey RGB(51,51,51)
//   5        the server's text                 theme red
//   6        stamp "保持跟进", "添加备注" button  theme red
//   7        stamp "不跟进了"                   theme red
//   other    nothing                           theme red
//
// A meeting with a remark (an empty one too) shows "备注: " and the remark
// and hides the remark button; without one the button stays in place, untitled
// but for status 6, and still answers a tap. The row ends with the remark.
class thirdConCell : public ProjectSideCardCell {
public:
    // The identifier its list takes it from the reuse queue under.
    static constexpr const char* kReuseIdentifier = "bbbccccccbbbb";

    static std::shared_ptr<thirdConCell> create(ui::TableViewCellStyle style, const std::string& reuseIdentifier);

    std::vector<std::pair<CustomButton*, RowAction>> rowActions() const override;

    std::shared_ptr<ui::Label> xian;
    std::shared_ptr<CustomLabel> statusStr;
    std::shared_ptr<ui::ImageView> genjinview;
    std::shared_ptr<CustomButton> beizhuaciton;
    std::shared_ptr<CustomLabel> beizhuLable;

protected:
    thirdConCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier);
    void showMeeting(const meetingLIstMd& meeting) override;
};
