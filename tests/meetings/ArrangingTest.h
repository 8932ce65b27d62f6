#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Core/CustomLabel.h"
#include "Core/HouseLook.h"
#include "Meetings/DayMeetingCell.h"
#include "Meetings/makeConferenceVc.h"
#include "Meetings/makeSureConferenceVC.h"
#include "ServiceDays.h"
#include "UI/NavigationController.h"
#include "UI/Window.h"
#include "support/Found.h"
#include "support/ScreenTest.h"

// A screen that stands for the project's details, which arranging starts from.
class ArrangingOrigin : public ui::ViewController {
public:
    static std::shared_ptr<ArrangingOrigin> create() { return std::shared_ptr<ArrangingOrigin>(new ArrangingOrigin()); }
};

// Arranging a meeting for project p101 ("云栖智算" of u2001 in 杭州) from a
// window of offered days from Wednesday 6 to Wednesday 20 April 2016:
//   day0  6 April   open
//   day2  8 April   "1,2,3"  closed
//   day3  9 April   "2"      afternoon closed, city code 330101
//   day5 11 April   ",3"     evening closed, city code 330102
//   day6 12 April   no entry
//   day7 13 April   "3,2,1"  closed
class ArrangingTest : public ScreenTest {
public:
    static std::string offeredDays()
    {
        fnd::Value entries = fnd::Value::array();
        auto add = [&](int day, const char* timeFlag, const char* cityId) {
            entries.push_back({{"meetingDate", serviceStampText(2016, 4, day)}, {"city", "杭州"}, {"cityId", cityId},
                               {"timeFlag", timeFlag}});
        };
        add(6, "", "330100");
        add(8, "1,2,3", "330100");
        add(9, "2", "330101");
        add(11, ",3", "330102");
        add(13, "3,2,1", "330100");
        return fnd::Value {{"retCode", 1},
                           {"msg", "成功"},
                           {"data",
                            {{"minDate", serviceStampText(2016, 4, 6)},
                             {"maxDate", serviceStampText(2016, 4, 20)},
                             {"meetingTimes", entries}}}}
            .dump();
    }

    void open(const std::string& timesReply = offeredDays())
    {
        reply("/meeting/getMeetingTimes.json", timesReply);
        signIn(user(1));
        origin = ArrangingOrigin::create();
        step1 = makeConferenceVc::create();
        step1->projectUid = "u2001";
        step1->address = "杭州市西湖区文三路90号";
        step1->projectId = "p101";
        step1->projectName = "云栖智算";
        step1->city = "杭州";
        navigation = &show(origin);
        navigation->push(step1, false);
        driver().advance(1);
    }
    host::Outcome tapDay(int position)
    {
        host::Outcome tapped = driver().tapNamed("day" + std::to_string(position));
        driver().advance(0.5);
        return tapped;
    }
    host::Outcome tapTime(const std::string& time)
    {
        host::Outcome tapped = driver().tap(time);
        driver().advance(0.5);
        return tapped;
    }
    // The text colour of the label showing `text` (a time) or of the named day cell.
    gfx::Color timeColor(const std::string& time)
    {
        const ui::View& label = found(driver().viewWithText(time), "a view showing \"" + time + "\"");
        return found(driver().textColor(label), "the text colour of \"" + time + "\"");
    }
    CustomLabel& dayLabel(int position)
    {
        driver().window()->layoutIfNeeded();
        const std::string name = "day" + std::to_string(position);
        return found(found(driver().viewNamed<DayMeetingCell>(name), "the day cell " + name).lable.get(),
                     "the label of the day cell " + name);
    }
    bool isChosen(const ui::View& label) { return label.backgroundColor() == HouseColors::themeRed; }
    makeSureConferenceVC* step2() { return dynamic_cast<makeSureConferenceVC*>(topScreen()); }
    // "下一步" on step 1, then what it pushed.
    makeSureConferenceVC* next()
    {
        driver().tap("下一步");
        driver().advance(1);
        return step2();
    }
    std::vector<std::pair<std::string, std::string>> savedEntries()
    {
        std::vector<std::pair<std::string, std::string>> entries;
        std::vector<DecodedRequest> saves = sent("/meeting/saveMeeting.json");
        if (saves.empty())
            return entries;
        bool reached = false;
        for (const auto& [key, value] : saves.back().entries) {
            reached = reached || key == "projectId";
            if (reached)
                entries.emplace_back(key, value);
        }
        return entries;
    }

    static constexpr gfx::Color kGreyedOut = gfx::Color::rgb(236, 236, 236);
    std::shared_ptr<ArrangingOrigin> origin;
    std::shared_ptr<makeConferenceVc> step1;
    ui::NavigationController* navigation = nullptr;
};
