/*
 * Checks how the two meeting cells fill their views and size their rows from a server record. Each
 * test builds a meetingLIstMd from a reply dictionary through record(), hands it to a cell with
 * setMd, then reads the labels, buttons, images and heightFittingWidth(375). Within a test each
 * cell is created once and given record after record, so a later record has to overwrite whatever
 * an earlier one set. The fixture's zone is Asia/Shanghai, and the time test scopes its own zones
 * on top of it.
 */
#include <gtest/gtest.h>

#include "Core/CustomButton.h"
#include "Core/CustomLabel.h"
#include "Core/HouseLook.h"
#include "Graphics/Image.h"
#include "Graphics/TextLayout.h"
#include "Meetings/MeetingCellParts.h"
#include "Meetings/meetingLIstMd.h"
#include "Meetings/touzhirenUnfinishCell.h"
#include "Meetings/touzhirenendMeetingCell.h"
#include "MeetingReplies.h"
#include "UI/ImageView.h"
#include "UI/Label.h"
#include "support/ScopedTimeZone.h"
#include "support/TestHost.h"

namespace {

// Fills a fresh model from a raw dictionary, so a test can first erase or override keys of the
// standard reply.
std::shared_ptr<meetingLIstMd> record(fnd::Value entry)
{
    auto meeting = std::make_shared<meetingLIstMd>();
    meeting->setValuesForKeysWithDictionary(entry);
    return meeting;
}

// Builds the standard reply for an id and status; type 1 is the default, and only type 1 gets the
// address in meetingReplies::meeting.
std::shared_ptr<meetingLIstMd> record(const std::string& id, int status, int type = 1)
{
    return record(meetingReplies::meeting(id, status, type));
}

// How tall `lines` lines of the label's font are.
double linesHigh(const ui::Label& label, long lines)
{
    // Multiplies the height of one measured "X" in the label's text style by the line count, so 3
    // lines of a 20-point-high line give 60.
    return static_cast<double>(lines) * gfx::measure("X", label.textStyle(), 0).size.height;
}

// Compares against the image loaded by that name, so a name with no image gives whatever
// imageNamed returns for it.
bool shows(const ui::ImageView& view, const char* picture)
{
    return view.image() == gfx::imageNamed(picture);
}

} // namespace

class MeetingCardCellTest : public ::testing::Test {
public:
    TestHost host;
    // Declared before the cells, so the zone is set when the cells are created and restored when
    // the fixture is destroyed.
    ScopedTimeZone zone {"Asia/Shanghai"};
    std::shared_ptr<touzhirenendMeetingCell> ended =
        touzhirenendMeetingCell::create(ui::TableViewCellStyle::Default, "sssdfdffff");
    std::shared_ptr<touzhirenUnfinishCell> unfinished =
        touzhirenUnfinishCell::create(ui::TableViewCellStyle::Default, "xxxxxxxx");
};

// One reused cell shown with one meeting after another keeps nothing of the
// meeting before: not the grey of a cancelled one, not a stamp, not a button.
TEST_F(MeetingCardCellTest, AReusedEndedCellShowsOnlyItsOwnMeeting)
{
    struct Step {
        int status;
        bool feedbackShown;
        const char* stamp;
        std::string statusText;
        gfx::Color accent;
        const char* phoneIcon;
        const char* mapIcon;
    };
    // The accent that the cancelled steps expect on the time and type labels, in place of the
    // theme red.
    const gfx::Color grey = gfx::Color::rgb(153, 153, 153);
    // The order is deliberate: a cancelled step follows a stamp step, a stamp follows a cancelled
    // one, and a 5 with its feedback control follows a 4, so any view left over from the step
    // before fails the check.
    const Step steps[] = {
        {5, true, nullptr, "", HouseColors::themeRed, "电话-", "地图"},
        {6, false, "保持跟进", "", HouseColors::themeRed, "电话-", "地图"},
        {4, false, nullptr, "已取消", grey, "电话-会议取消", "地图-会议取消"},
        {7, false, "不跟进了", "", HouseColors::themeRed, "电话-", "地图"},
        {4, false, nullptr, "已取消", grey, "电话-会议取消", "地图-会议取消"},
        {5, true, nullptr, "", HouseColors::themeRed, "电话-", "地图"},
        {0, false, nullptr, "", HouseColors::themeRed, "电话-", "地图"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE("status " + std::to_string(step.status));
        // Each step gets its own id, so the cell always receives a different record.
        ended->setMd(record("m" + std::to_string(step.status), step.status));
        EXPECT_EQ(!ended->fankui->isHidden(), step.feedbackShown);
        EXPECT_EQ(ended->fankui->isEnabled(), step.feedbackShown);
        // genjinview shows exactly when the step names a stamp picture, and the stamp's image must
        // be that picture.
        EXPECT_EQ(!ended->genjinview->isHidden(), step.stamp != nullptr);
        if (step.stamp) {
            EXPECT_TRUE(shows(*ended->genjinview, step.stamp));
        }
        // statusStr and the stamp take turns: the text hides exactly when a stamp shows.
        EXPECT_EQ(ended->statusStr->isHidden(), step.stamp != nullptr);
        EXPECT_EQ(ended->statusStr->text(), step.statusText);
        EXPECT_EQ(ended->time->textColor(), step.accent);
        EXPECT_EQ(ended->meetingtype->textColor(), step.accent);
        EXPECT_TRUE(shows(*ended->fatag, step.phoneIcon));
        EXPECT_TRUE(shows(*ended->projecttag, step.phoneIcon));
        // selectMap is a button, so its image is read through currentImage rather than an image
        // view.
        EXPECT_EQ(ended->selectMap->currentImage(), gfx::imageNamed(step.mapIcon));
    }
}

TEST_F(MeetingCardCellTest, APhoneCallHasNoPlaceAndAShorterRow)
{
    unfinished->setMd(record("m1", 2));
    // The face-to-face height is kept so later records can be compared with it.
    const double faceToFace = unfinished->heightFittingWidth(375);
    EXPECT_EQ(unfinished->meetingtype->text(), "面聊");
    EXPECT_EQ(unfinished->address->text(), "杭州市西湖区文三路90号");
    EXPECT_FALSE(unfinished->selectMap->isHidden());

    unfinished->setMd(record("m2", 2, 2));
    EXPECT_EQ(unfinished->meetingtype->text(), "电话会");
    EXPECT_EQ(unfinished->address->text(), "");
    EXPECT_TRUE(unfinished->selectMap->isHidden());
    // A phone call's row is strictly lower than the face-to-face row at the same width.
    EXPECT_LT(unfinished->heightFittingWidth(375), faceToFace);

    // Any type but 1 is a phone call.
    unfinished->setMd(record("m3", 2, 0));
    EXPECT_EQ(unfinished->meetingtype->text(), "电话会");

    unfinished->setMd(record("m4", 2));
    EXPECT_FALSE(unfinished->selectMap->isHidden());
    // Switching back to type 1 restores the exact height, so nothing of the phone layout stays
    // behind.
    EXPECT_EQ(unfinished->heightFittingWidth(375), faceToFace);
}

TEST_F(MeetingCardCellTest, WithoutAProjectPhoneTheLineStaysEmptyAtItsPlace)
{
    unfinished->setMd(record("m1", 2));
    // The height with both phones is kept to show that a missing phone does not close up the line.
    const double withPhone = unfinished->heightFittingWidth(375);
    EXPECT_EQ(unfinished->projectPhone->currentTitle(), "项目方 周明远");
    EXPECT_EQ(unfinished->faphone->currentTitle(), "顾问 刘晓雯");

    fnd::Value entry = meetingReplies::meeting("m2", 2);
    entry.erase("projectPhone");
    entry.erase("faName");
    unfinished->setMd(record(entry));
    // With the key gone, the title and the tag image are both empty, but the height below is
    // unchanged, so the line keeps its place.
    EXPECT_EQ(unfinished->projectPhone->currentTitle(), "");
    EXPECT_EQ(unfinished->projecttag->image(), nullptr);
    // Without faName the adviser prefix stays, followed by an empty name.
    EXPECT_EQ(unfinished->faphone->currentTitle(), "顾问 ");
    EXPECT_EQ(unfinished->heightFittingWidth(375), withPhone);

    // An empty number is still a number the record holds.
    entry["projectPhone"] = "";
    unfinished->setMd(record(entry));
    // The present but empty value brings the title back, so the cell tests whether the key exists,
    // not whether it has text.
    EXPECT_EQ(unfinished->projectPhone->currentTitle(), "项目方 周明远");
}

// The weekday and the time are read in the phone's zone together; a meeting
// without a time shows none rather than 1970.
TEST_F(MeetingCardCellTest, TimeTextsInThePhonesZone)
{
    struct Case {
        const char* zone;
        std::optional<std::string> meetingTime;
        const char* expected;
    };
    // The same instant reads twelve hours apart in Shanghai and New York in August: 14:30 and
    // 02:30 on the same date. In Los Angeles the April instant falls on the day before, with its
    // weekday.
    const Case cases[] = {
        {"Asia/Shanghai", "1470810600000", "周三 2016-08-10 14:30"},
        {"Asia/Shanghai", "1460165400000", "周六 2016-04-09 09:30"},
        {"America/New_York", "1470810600000", "周三 2016-08-10 02:30"},
        {"America/Los_Angeles", "1460165400000", "周五 2016-04-08 18:30"},
        {"Asia/Shanghai", std::nullopt, ""},
        {"Asia/Shanghai", "soon", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.meetingTime.value_or("(none)"));
        // Scoped to one iteration, so each case runs in its own zone and the fixture's zone
        // returns afterwards.
        ScopedTimeZone phone(c.zone);
        fnd::Value entry = meetingReplies::meeting("m1", 2);
        if (c.meetingTime)
            entry["meetingTime"] = *c.meetingTime;
        else
            entry.erase("meetingTime");
        // The same cell is reused, so an empty expected text also proves the time of the case
        // before was cleared.
        unfinished->setMd(record(entry));
        EXPECT_EQ(unfinished->time->text(), c.expected);
    }
}

// A remark, also an empty one, shows "备注: " below the line and adds its
// height; without one the row ends at the line.
TEST_F(MeetingCardCellTest, TheRemarkFollowsTheLineAndAddsItsHeight)
{
    // The baseline has no remark key at all.
    fnd::Value entry = meetingReplies::meeting("m6", 6);
    entry.erase("investmentRemark");
    ended->setMd(record(entry));
    const double withoutRemark = ended->heightFittingWidth(375);
    EXPECT_EQ(ended->beizhuLable->text(), "");

    struct Case { const char* name; fnd::Value remark; const char* shown; bool addsHeight; };
    const Case cases[] = {
        {"a remark", "很好", "备注: 很好", true},
        {"an empty remark", "", "备注: ", true},
        {"null", nullptr, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        entry["investmentRemark"] = c.remark;
        ended->setMd(record(entry));
        EXPECT_EQ(ended->beizhuLable->text(), c.shown);
        EXPECT_EQ(ended->heightFittingWidth(375) > withoutRemark, c.addsHeight);
    }
}

TEST_F(MeetingCardCellTest, TheUnfinishedCellShowsTheServersStatusAndCancel)
{
    fnd::Value entry = meetingReplies::meeting("m1", 1);
    // statusStr is set by hand because the standard reply for status 1 carries a different text.
    entry["statusStr"] = "待确认";
    unfinished->setMd(record(entry));
    EXPECT_EQ(unfinished->statusStr->text(), "待确认");
    EXPECT_EQ(unfinished->cancleMeeting->currentTitle(), "取消会议");
    entry.erase("statusStr");
    unfinished->setMd(record(entry));
    // Without statusStr the label is emptied rather than filled from the status number.
    EXPECT_EQ(unfinished->statusStr->text(), "");
    EXPECT_FALSE(unfinished->cancleMeeting->isHidden());
}

// A real long address, status or remark grows the row; a server's megabyte in
// every text grows it only a few lines further, so the card stays a card and
// its first frame lays out a few lines instead of thousands.
TEST_F(MeetingCardCellTest, TextsGrowTheCardOnlyUpToTheirLines)
{
    using namespace meetingCellParts;
    fnd::Value entry = meetingReplies::meeting("m4", 4);
    ended->setMd(record(entry));
    // Both cells receive the same record, status 4, so their heights can be compared with their
    // own baselines.
    unfinished->setMd(record(entry));
    const double endedBefore = ended->heightFittingWidth(375);
    const double unfinishedBefore = unfinished->heightFittingWidth(375);

    entry["address"] = "浙江省杭州市西湖区文三路90号东部软件园科技大厦A座12层1201室";
    entry["investmentRemark"] = "项目方准备充分，团队背景扎实，下周安排第二次会谈";
    ended->setMd(record(entry));
    unfinished->setMd(record(entry));
    // The realistic texts must add more than 20 to the ended row and more than 10 to the
    // unfinished row.
    EXPECT_GT(ended->heightFittingWidth(375), endedBefore + 20);
    EXPECT_GT(unfinished->heightFittingWidth(375), unfinishedBefore + 10);

    // 1 << 20 is 1048576 bytes, set below into every text field that a line of the card shows.
    const std::string megabyte(1 << 20, 'X');
    for (const char* key : {"address", "statusStr", "investmentRemark", "faName", "projectUsername", "projectName"})
        entry[key] = megabyte;
    ended->setMd(record(entry));
    unfinished->setMd(record(entry));
    struct Shown {
        const char* name;
        const ui::Label& label;
        long lines;
    };
    // The frames are read only after this call, since the checks below depend on it having sized
    // the labels for width 375.
    ended->heightFittingWidth(375);
    const Shown shown[] = {{"address", *ended->address, kAddressLines},
                           {"status", *ended->statusStr, kStatusLines},
                           {"remark", *ended->beizhuLable, kRemarkLines}};
    for (const Shown& text : shown) {
        SCOPED_TRACE(text.name);
        // The height must be more than lines - 1 lines and at most lines lines plus one point of
        // rounding; for a limit of 3 that is above 2 line heights and no more than 3 line heights
        // + 1.
        EXPECT_GT(text.label.frame().height(), linesHigh(text.label, text.lines - 1));
        EXPECT_LE(text.label.frame().height(), linesHigh(text.label, text.lines) + 1);
    }
    // The total growth over the first baseline stays under 200 for the ended row and under 100 for
    // the unfinished row, though every text holds a megabyte.
    EXPECT_LT(ended->heightFittingWidth(375), endedBefore + 200);
    EXPECT_LT(unfinished->heightFittingWidth(375), unfinishedBefore + 100);
}
