/*
 * Drives the second arranging step: the meeting kind, the chosen city and time, the address, and
 * submission. `showKind` styles the two kind buttons, finding each button's icon and label by tag.
 * `changetpye` switches the kind, hiding the address row and moving "提交" up for a telephone
 * meeting, and records the kind in `num`. The time and address rows push editors whose callbacks
 * write results back through weak references. `completeaction` sends everything once a city code
 * is known, behind a request gate, and on success shows an alert that returns to the project
 * details.
 */
#include "Meetings/makeSureConferenceVC.h"

#include "Core/CustomButton.h"
#include "Core/CustomLabel.h"
#include "Core/HouseLook.h"
#include "Core/ScreenRequest.h"
#include "Core/ScreenSize.h"
#include "Core/ZVUser.h"
#include "Foundation/Memory.h"
#include "Graphics/Image.h"
#include "Meetings/MeetingOpeners.h"
#include "Meetings/MeetingsLook.h"
#include "Meetings/ServiceTime.h"
#include "Meetings/chageTimeVc.h"
#include "Meetings/changeAddressVC.h"
#include "UI/AlertController.h"
#include "UI/ImageView.h"
#include "UI/Label.h"
#include "UI/NavigationController.h"

namespace {

// Each button subview gets its own tag so `showKind` can find the icon and label inside a button.
constexpr long kFaceLabelTag = 1001;
constexpr long kFaceIconTag = 1002;
constexpr long kPhoneIconTag = 1003;
constexpr long kPhoneLabelTag = 1004;
constexpr long kSubmitTag = 1234;
constexpr double kRowHeight = 40;
// The submit button's top for a face meeting; for telephone it moves to 222 − 60 = 162, the
// address row's own y.
constexpr double kSubmitY = 222;
// A telephone meeting has no place: "提交" moves up into the address row's place.
constexpr double kAddressRowStep = 60;

std::shared_ptr<CustomLabel> kindLabel(const gfx::Rect& frame, const char* text, long tag)
{
    auto label = CustomLabel::create(frame);
    label->setText(text);
    label->setTag(tag);
    label->setTextFont(16);
    return label;
}

std::shared_ptr<ui::ImageView> kindIcon(const gfx::Rect& frame, long tag)
{
    auto icon = ui::ImageView::create(frame);
    icon->setTag(tag);
    return icon;
}

} // namespace

std::shared_ptr<makeSureConferenceVC> makeSureConferenceVC::create()
{
    return std::shared_ptr<makeSureConferenceVC>(new makeSureConferenceVC());
}

void makeSureConferenceVC::viewDidLoad()
{
    setTitle("安排会议");
    setEdgesForExtendedLayout(ui::RectEdgeNone);
    meetingsLook::clearBackTitle(*this);
    navigationItem().setRightBarButtonItem(meetingsLook::kefuItem([weak = fnd::weakRef(this)] {
        if (auto self = weak.lock())
            openMeetingServiceChat(*self, false);
    }));
    view()->setBackgroundColor(gfx::Color::white());
    const double width = screenWidth();
    buildKindButtons(width);

    auto timeRow = buildRow(112, "会议");
    timeRow->setName("timeRow");
    timeRow->addTarget(fnd::weakRef(this), &makeSureConferenceVC::chnageTime);
    // The label runs from x 61, past the 20-point icon at 25, to 34 points short of the row's end,
    // leaving room for the arrow at rowWidth − 30.
    timelable = CustomLabel::create({61, 0, timeRow->frame().width() - 95, kRowHeight});
    timelable->setTextColor(HouseColors::secondaryText);
    timelable->setTextFont(16);
    // The first text is the city and time set before the push.
    timelable->setText(city + " " + time);
    timeRow->addSubview(timelable);

    bottomaction = buildRow(162, "安排会议－地点地点");
    bottomaction->setName("addressRow");
    bottomaction->addTarget(fnd::weakRef(this), &makeSureConferenceVC::changeAddress);
    addresslable = ui::Label::create({61, 0, bottomaction->frame().width() - 95, kRowHeight});
    addresslable->setTextColor(HouseColors::secondaryText);
    addresslable->setFont(gfx::Font::system(16));
    addresslable->setText(address);
    bottomaction->addSubview(addresslable);

    m_submit = ui::Button::create(ui::ButtonType::Custom, {16, kSubmitY, width - 32, kRowHeight});
    m_submit->setTag(kSubmitTag);
    m_submit->setBackgroundColor(HouseColors::themeRed);
    m_submit->setTitle("提交");
    m_submit->setTitleColor(gfx::Color::white());
    m_submit->titleLabel().setFont(gfx::Font::system(18));
    m_submit->setCornerRadius(5);
    m_submit->setClipsToBounds(true);
    m_submit->addTarget(fnd::weakRef(this), &makeSureConferenceVC::completeaction);
    view()->addSubview(m_submit);
}

void makeSureConferenceVC::buildKindButtons(double width)
{
    // With a width of 375 each button is 137.5 wide, at x 40 and 197.5, leaving a 20-point gap
    // around the middle.
    const double buttonWidth = width / 2 - 50;
    leftview = CustomButton::create(ui::ButtonType::Custom, {40, 52, buttonWidth, kRowHeight});
    leftview->addSubview(kindIcon({buttonWidth / 2 - 32, 8, 24, 24}, kFaceIconTag));
    leftview->addSubview(kindLabel({buttonWidth / 2 + 8, 12, 32, 15}, "面聊", kFaceLabelTag));
    rightview = CustomButton::create(ui::ButtonType::Custom, {width / 2 + 10, 52, buttonWidth, kRowHeight});
    rightview->addSubview(kindIcon({26, 8, 24, 24}, kPhoneIconTag));
    rightview->addSubview(kindLabel({26 + 24 + 16, 12, 48, 15}, "电话会", kPhoneLabelTag));
    for (const auto& button : {leftview, rightview}) {
        button->setCornerRadius(5);
        button->addTarget(fnd::weakRef(this), &makeSureConferenceVC::changetpye);
        view()->addSubview(button);
    }
    // The face kind is drawn chosen at the start.
    showKind(*leftview, true);
    showKind(*rightview, false);
}

std::shared_ptr<ui::Button> makeSureConferenceVC::buildRow(double y, const char* icon)
{
    const double rowWidth = screenWidth() - 80;
    auto row = ui::Button::create(ui::ButtonType::Custom, {40, y, rowWidth, kRowHeight});
    row->setCornerRadius(20);
    row->setClipsToBounds(true);
    row->setBorderWidth(0.8);
    row->setBorderColor(HouseColors::secondaryText);
    row->addSubview(ui::ImageView::createNamed(icon, {25, 10, 20, 20}));
    row->addSubview(ui::ImageView::createNamed("安排会议箭头", {rowWidth - 30, 12, 17, 17}));
    view()->addSubview(row);
    return row;
}

void makeSureConferenceVC::showKind(CustomButton& button, bool chosen)
{
    // Any button other than `leftview` is styled as the telephone kind.
    const bool face = &button == leftview.get();
    if (chosen) {
        button.setBackgroundColor(HouseColors::highlight);
        button.setBorderWidth(0);
        button.setBorderColor(gfx::Color::white());
    } else {
        button.setBackgroundColor(gfx::Color::white());
        button.setBorderWidth(0.5);
        button.setBorderColor(HouseColors::secondaryText);
    }
    // `dynamic_cast` skips the step when the tagged subview is missing or of another type.
    if (auto* label = dynamic_cast<ui::Label*>(button.viewWithTag(face ? kFaceLabelTag : kPhoneLabelTag)))
        label->setTextColor(chosen ? gfx::Color::white() : HouseColors::secondaryText);
    const char* icon = face ? (chosen ? "面聊-点击" : "面聊") : (chosen ? "安排会议-电话" : "安排会议-电话-默认");
    if (auto* image = dynamic_cast<ui::ImageView*>(button.viewWithTag(face ? kFaceIconTag : kPhoneIconTag)))
        image->setImage(gfx::imageNamed(icon));
}

void makeSureConferenceVC::changetpye(CustomButton& sender)
{
    const bool face = &sender == leftview.get();
    // The row's alpha and the submit position are set before the early return, so tapping the
    // current kind reapplies the same layout.
    bottomaction->setAlpha(face ? 1 : 0);
    gfx::Rect place = m_submit->frame();
    m_submit->setFrame({place.x(), face ? kSubmitY : kSubmitY - kAddressRowStep, place.width(), place.height()});
    const int32_t kind = face ? 1 : 2;
    // `num` is 1 for face and 2 for telephone; the buttons are restyled only when it changes.
    if (num == kind)
        return;
    num = kind;
    showKind(*leftview, face);
    showKind(*rightview, !face);
}

void makeSureConferenceVC::chnageTime(ui::Button&)
{
    auto editor = chageTimeVc::create();
    editor->city = city;
    editor->selctTime = selectTime;
    editor->selectDayDate = date;
    editor->projectUid = projectUid;
    // A weak capture: if this screen is gone when the editor answers, the choice is dropped.
    editor->block = [weak = fnd::weakRef(this)](const MeetingTimeChoice& choice) {
        auto self = weak.lock();
        if (!self)
            return;
        self->time = serviceTime::meetingTimeText(choice.day, choice.slot);
        self->selectTime = choice.slot;
        self->date = choice.day;
        // The editor sets `cityId` only when it knew the offered days; otherwise the city code and
        // index from the first step stay.
        if (choice.cityId) {
            self->cityId = choice.cityId;
            self->index = choice.index;
        }
        // `choice.city` is the city this screen handed the editor.
        self->timelable->setText(choice.city + " " + self->time);
    };
    if (ui::NavigationController* navigation = navigationController())
        navigation->push(editor, true);
}

void makeSureConferenceVC::changeAddress(ui::Button&)
{
    auto editor = changeAddressVC::create();
    editor->address = address;
    // The address editor calls this only with non-empty text.
    editor->block = [weak = fnd::weakRef(this)](const std::string& text) {
        if (auto self = weak.lock()) {
            self->address = text;
            self->addresslable->setText(text);
        }
    };
    if (ui::NavigationController* navigation = navigationController())
        navigation->push(editor, true);
}

void makeSureConferenceVC::completeaction(ui::Button&)
{
    // Without a city code the tap does nothing, and while a save is pending it is ignored.
    if (!cityId || !m_saving.isOpen())
        return;
    // `num` is sent as the meeting kind and `time` as the text built by `meetingTimeText`.
    ZVUser::saveMeetingWothProjectId(projectId, projectName, *cityId, city, address, num, projectUid, time,
        ScreenRequest(*this).holding(m_saving).onSuccess([this](const fnd::Value&) {
            auto alert = ui::AlertController::create("提示", "安排会议成功");
            // The alert's action holds a weak reference and returns to the project details only
            // while the screen is still in a navigation controller.
            alert->addAction({"确定", ui::AlertActionStyle::Default, [weak = fnd::weakRef(this)](const ui::AlertAction&) {
                                  auto self = weak.lock();
                                  if (self && self->navigationController())
                                      popToProjectDetails(*self->navigationController());
                              }});
            present(alert, true);
        }));
}
