/*
 * Checks the three meeting card cells filled from reply records through setMd, under a fixed zone.
 * record() turns a canned entry into a model, and the fixture makes one cell of each kind. Tests
 * refill a single cell with one record after another to show that nothing carries over. They
 * compare heightFittingWidth at a fixed width to show how long names, remarks, oversized fields
 * and phone meetings change the row. Another test checks each cell kind's own buttons and images,
 * and that missing keys leave empty texts.
 */
#include <optional>
#include <gtest/gtest.h>

#include "Core/CustomButton.h"
#include "Core/CustomLabel.h"
#include "Core/HouseLook.h"
#include "Graphics/Image.h"
#include "Graphics/TextLayout.h"
#include "Meetings/MeetingCellParts.h"
#include "Meetings/TkrButton.h"
#include "Meetings/firstConCell.h"
#include "Meetings/meetingLIstMd.h"
#include "Meetings/secondConCell.h"
#include "Meetings/thirdConCell.h"
#include "MeetingReplies.h"
#include "UI/ImageView.h"
#include "UI/Label.h"
#include "support/ScopedTimeZone.h"
#include "support/TestHost.h"

namespace {

// Each call makes a new model, so a refilled cell never shares state with the record it showed
// before.
std::shared_ptr<meetingLIstMd> record(const fnd::Value& entry)
{
    auto meeting = std::make_shared<meetingLIstMd>();
    meeting->setValuesForKeysWithDictionary(entry);
    return meeting;
}

// Type defaults to 1; passing meetingLIstMd::kPhoneCall makes a phone meeting.
std::shared_ptr<meetingLIstMd> record(const std::string& id, int status, int type = 1)
{
    return record(meetingReplies::projectSideMeeting(id, status, type));
}

// Width used for every height comparison, so heights taken in one test can be compared.
constexpr double kWidth = 375;

} // namespace

class ProjectSideCardCellTest : public ::testing::Test {
public:
    TestHost host;
    // Fixed so meeting times format the same on every machine.
    ScopedTimeZone zone {"Asia/Shanghai"};
    std::shared_ptr<firstConCell> first = firstConCell::create(ui::TableViewCellStyle::Default, "aaaaaa");
    std::shared_ptr<secondConCell> second = secondConCell::create(ui::TableViewCellStyle::Default, "bbbbbbb");
    std::shared_ptr<thirdConCell> third = thirdConCell::create(ui::TableViewCellStyle::Default, "bbbccccccbbbb");
};

// One reused ended cell shown with one meeting after another keeps nothing
// of the meeting before: not a stamp, not a grey time, not a remark.
TEST_F(ProjectSideCardCellTest, TheEndedCellFollowsTheStatusAndRemarkOfEachMeeting)
{
    // What the ended cell must show after each record in turn.
    struct Step {
        int status;
        std::optional<std::string> remark;
        std::string statusText;
        const char* stamp;
        gfx::Color time;
        std::string remarkButton; // its title; the button hides when the meeting has a remark
        std::string remarkText;
    };
    const gfx::Color red = HouseColors::themeRed;
    const gfx::Color dark = gfx::Color::rgb(51, 51, 51);
    // Status 4 returns at the end to check that stamps and red time set in between are cleared.
    // Status 6 with an empty remark still hides the remark button and still shows "备注: ".
    const Step steps[] = {
        {4, std::nullopt, "已取消", nullptr, dark, "", ""},
        {6, std::nullopt, "", "保持跟进", red, "添加备注", ""},
        {5, "已补发材料", "待反馈", nullptr, red, "", "备注: 已补发材料"},
        {7, std::nullopt, "", "不跟进了", red, "", ""},
        {6, "", "", "保持跟进", red, "添加备注", "备注: "},
        {4, std::nullopt, "已取消", nullptr, dark, "", ""},
        {0, std::nullopt, "", nullptr, red, "", ""},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE("status " + std::to_string(step.status) + " remark " + step.remark.value_or("(none)"));
        fnd::Value entry = meetingReplies::projectSideMeeting("m", step.status);
        if (step.remark)
            entry["projectRemark"] = *step.remark;
        third->setMd(record(entry));
        EXPECT_EQ(third->statusStr->text(), step.statusText);
        EXPECT_EQ(third->genjinview->image(), step.stamp ? gfx::imageNamed(step.stamp) : nullptr);
        EXPECT_EQ(third->time->textColor(), step.time);
        // Any remark, even an empty one, hides the button.
        EXPECT_EQ(third->beizhuaciton->isHidden(), step.remark.has_value());
        EXPECT_EQ(third->beizhuaciton->currentTitle(), step.remarkButton);
        // The button has a border just when it has a title.
        EXPECT_EQ(third->beizhuaciton->borderWidth() > 0, !step.remarkButton.empty());
        EXPECT_EQ(third->beizhuLable->text(), step.remarkText);
    }
}

// The row ends with the remark: a remark adds its height, none leaves the row
// ending at the line.
TEST_F(ProjectSideCardCellTest, TheEndedRowGrowsWithItsRemark)
{
    fnd::Value entry = meetingReplies::projectSideMeeting("m", 6);
    third->setMd(record(entry));
    const double withoutRemark = third->heightFittingWidth(kWidth);
    entry["projectRemark"] = "对方关注商业化进度，下月补充数据";
    third->setMd(record(entry));
    EXPECT_GT(third->heightFittingWidth(kWidth), withoutRemark);
    entry.erase("projectRemark");
    third->setMd(record(entry));
    // Erasing the remark returns the exact height without one.
    EXPECT_EQ(third->heightFittingWidth(kWidth), withoutRemark);
}

// A phone meeting hides its place but keeps its room, so every row of a list
// is as tall; a face-to-face meeting after it shows the place again.
TEST_F(ProjectSideCardCellTest, APhoneMeetingHidesItsPlaceAndKeepsItsHeight)
{
    // Checked through the shared base, so all three cells must keep the phone meeting's height.
    for (ProjectSideCardCell* cell : {static_cast<ProjectSideCardCell*>(first.get()),
                                      static_cast<ProjectSideCardCell*>(second.get()),
                                      static_cast<ProjectSideCardCell*>(third.get())}) {
        SCOPED_TRACE(cell->reuseIdentifier());
        cell->setMd(record("m1", 2));
        const double faceToFace = cell->heightFittingWidth(kWidth);
        EXPECT_FALSE(cell->mapLabel->isHidden());
        EXPECT_EQ(cell->mapLabel->currentTitle(), "杭州市西湖区文三路90号");

        cell->setMd(record("m2", 2, meetingLIstMd::kPhoneCall));
        EXPECT_TRUE(cell->mapLabel->isHidden());
        EXPECT_TRUE(cell->mapImage->isHidden());
        // The place is hidden but its room stays, so the height matches the face-to-face meeting.
        EXPECT_EQ(cell->heightFittingWidth(kWidth), faceToFace);

        cell->setMd(record("m3", 2));
        EXPECT_FALSE(cell->mapLabel->isHidden());
        EXPECT_FALSE(cell->mapImage->isHidden());
    }
}

// A name longer than its column wraps, making both the name label and the row taller.
TEST_F(ProjectSideCardCellTest, ALongNameWrapsInItsColumnAndGrowsTheRow)
{
    first->setMd(record("m1", 1));
    const double shortName = first->heightFittingWidth(kWidth);
    const double oneLine = first->name->frame().height();
    EXPECT_EQ(first->name->text(), "林嘉言");
    fnd::Value entry = meetingReplies::projectSideMeeting("m2", 1);
    entry["investmentName"] = "欧阳思远明";
    first->setMd(record(entry));
    EXPECT_GT(first->heightFittingWidth(kWidth), shortName);
    EXPECT_GT(first->name->frame().height(), oneLine);
}

// A server's megabyte as the investor's name, organisation, status or
// remark grows the row by a few lines, not by thousands.
TEST_F(ProjectSideCardCellTest, AMegabyteGrowsTheRowOnlyAFewLines)
{
    third->setMd(record("m7", 4));
    const double plain = third->heightFittingWidth(kWidth);
    // 1 << 20 is 1,048,576 characters, put into five fields at once.
    const std::string megabyte(1 << 20, 'X');
    fnd::Value entry = meetingReplies::projectSideMeeting("m7", 4);
    for (const char* key : {"investmentName", "organization", "statusStr", "projectRemark", "address"})
        entry[key] = megabyte;
    third->setMd(record(entry));
    const double grown = third->heightFittingWidth(kWidth);
    EXPECT_GT(grown, plain);
    // Fields are capped in lines, so the row grows by less than 250 points.
    EXPECT_LT(grown, plain + 250);
    // Measured with width 0, the height of one line of "X" in the name's style. The name may take
    // at most kNameLines of them, plus one point of slack.
    const double nameLine = gfx::measure("X", third->name->textStyle(), 0).size.height;
    EXPECT_LE(third->name->frame().height(), meetingCellParts::kNameLines * nameLine + 1);
}

// The two cells' own parts: the same card with the answer buttons, the
// investor, the organisation and the time read in the phone's zone.
TEST_F(ProjectSideCardCellTest, TheCardShowsTheInvestorAndTheAnswers)
{
    fnd::Value entry = meetingReplies::projectSideMeeting("m1", 1);
    // 1463553000000 ms is 06:30 UTC on 18 May 2016, a Wednesday, which is 14:30 in Shanghai.
    entry["meetingTime"] = "1463553000000";
    first->setMd(record(entry));
    EXPECT_EQ(first->time->text(), "周三 2016-05-18 14:30");
    EXPECT_EQ(first->porjectname->text(), "青岚创投");
    EXPECT_EQ(first->investmentPhone->currentTitle(), "投资人");
    EXPECT_EQ(first->faphone->currentTitle(), "岚鲸(顾问)");
    EXPECT_EQ(first->sureMeeting->currentTitle(), "确认会议");
    EXPECT_EQ(first->jueMeetind->currentTitle(), "取消会议");
    // That cell offers only one row action, cancelling.
    EXPECT_EQ(second->rowActions().size(), 1u);
    EXPECT_EQ(second->cancleMeeting->currentTitle(), "取消会议");
    EXPECT_EQ(first->invertag->image(), gfx::imageNamed("电话-"));
    // The ended cell uses its own cancelled-meeting images for the phone tag and the map.
    EXPECT_EQ(third->invertag->image(), gfx::imageNamed("电话-会议取消"));
    EXPECT_EQ(third->mapImage->image(), gfx::imageNamed("地图-会议取消"));

    entry.erase("investmentName");
    entry.erase("organization");
    entry.erase("address");
    // Keys missing from the record leave empty texts, not the previous record's values.
    first->setMd(record(entry));
    EXPECT_EQ(first->name->text(), "");
    EXPECT_EQ(first->porjectname->text(), "");
    EXPECT_EQ(first->mapLabel->currentTitle(), "");
}
