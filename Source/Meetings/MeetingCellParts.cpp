#include "Meetings/MeetingCellParts.h"

#include "Core/CustomButton.h"
#include "Core/timeTool.h"
#include "Foundation/DateFormatter.h"
#include "Meetings/ServiceTime.h"
#include "Meetings/meetingLIstMd.h"
#include "UI/Label.h"

namespace meetingCellParts {

std::string timechange(const std::optional<std::string>& meetingTime)
{
    if (!meetingTime || !serviceTime::isTimeStamp(fnd::Value(*meetingTime)))
        return "";
    return fnd::DateFormatter("yyyy-MM-dd HH:mm").stringFromDate(timeTool::changeToDate(fnd::Value(*meetingTime)));
}

std::string weekdayAndTime(const meetingLIstMd& meeting)
{
    std::string time = timechange(meeting.meetingTime);
    if (time.empty())
        return "";
    return "周" + timeTool::timeToWeekDay(timeTool::changeToDate(fnd::Value(*meeting.meetingTime))) + " " + time;
}

const char* stampOf(int status)
{
    if (status == meetingLIstMd::kKeepsFollowing)
        return kKeepsFollowingStamp;
    if (status == meetingLIstMd::kStoppedFollowing)
        return kStoppedFollowingStamp;
    return nullptr;
}

void styleActionButton(CustomButton& button, const std::string& title)
{
    button.setTitleNormal(title);
    button.setTextColorWithR(233, 79, 63, 1);
    button.setBorderColorWithR(233, 79, 63, 1);
    button.setBorderWidth(0.8);
    button.setTextFont(12);
}

void growsUpTo(ui::Label& label, long lines)
{
    label.setNumberOfLines(lines);
    label.setLineBreakMode(gfx::LineBreak::TailTruncation);
}

} // namespace meetingCellParts
