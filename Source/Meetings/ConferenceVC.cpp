/*
 * Builds the investor's meetings tab. A white two-button header sits above a scroll view two
 * screens wide, with the unfinished list at x 0 and the ended list at x width; the header buttons
 * move between the pages because scrolling is off. Each card's buttons are wired per cell through
 * wireCard, either to the shared MeetingRowActions or weakly to this screen. Cancelling and
 * swipe-deleting go through the row actions, which call the server wrappers below and, on success,
 * remove the row by meeting id. Both lists begin refreshing every time the tab appears.
 */
#include "Meetings/ConferenceVC.h"

#include "Core/CustomButton.h"
#include "Core/CustomLabel.h"
#include "Core/HouseLook.h"
#include "Core/NavigationBarLook.h"
#include "Core/ScreenSize.h"
#include "Core/ZVUser.h"
#include "Foundation/Memory.h"
#include "Graphics/Image.h"
#include "Meetings/MeetingCardCell.h"
#include "Meetings/MeetingLists.h"
#include "Meetings/MeetingOpeners.h"
#include "Meetings/MeetingsLook.h"
#include "Meetings/changeAddressVC.h"
#include "Meetings/touzhirenUnfinishCell.h"
#include "Meetings/touzhirenendMeetingCell.h"
#include "UI/NavigationController.h"
#include "UI/ScrollView.h"
#include "UI/TapGestureRecognizer.h"

namespace {

constexpr double kHeaderHeight = HouseMeasures::switchBarHeight;
constexpr const char* kUnfinishedTitle = "未结束";
constexpr const char* kEndedTitle = "已结束";
// The navigation bar with the status bar, the header and the tab bar.
constexpr double kAroundTables = HouseMeasures::navigationBarBottom + kHeaderHeight + HouseMeasures::tabBarHeight;

// Both helpers take the shape MeetingRowActions expects: each turns the meeting's fields into text
// and passes the caller's reply block on to the ZVUser request.
void cancelMeeting(const meetingLIstMd& meeting, replyBlock block)
{
    ZVUser::cancleMeetingWithId(meetingLIstMd::text(meeting.myid), meetingLIstMd::text(meeting.projectUid),
                                std::move(block));
}

void deleteMeeting(const meetingLIstMd& meeting, replyBlock block)
{
    ZVUser::investmentUserDeleteMeetingWithId(meetingLIstMd::text(meeting.myid), std::move(block));
}

} // namespace

std::shared_ptr<ConferenceVC> ConferenceVC::create()
{
    return std::shared_ptr<ConferenceVC>(new ConferenceVC());
}

ConferenceVC::ConferenceVC()
{
    tabBarItem().setTitle(meetingsLook::kTabTitle);
    tabBarItem().setImage(gfx::imageNamed("会议"));
    tabBarItem().setSelectedImage(gfx::imageNamed("会议点击"));
    // The tab item is set when the controller is made, not in viewDidLoad, so the tab bar can show
    // its title and icons before the view loads.
    prepareMeetingTab({kUnfinishedTitle, kEndedTitle});
}

void ConferenceVC::viewDidLoad()
{
    setTitle(meetingsLook::kTabTitle);
    setEdgesForExtendedLayout(ui::RectEdgeNone);
    meetingsLook::clearBackTitle(*this);
    navigationItem().setRightBarButtonItem(meetingsLook::kefuItem(fnd::weakMethod(this, &ConferenceVC::conanct)));
    view()->setBackgroundColor(HouseColors::listBackground);
    const double width = screenWidth();
    // Each list is the screen height less the navigation bar, the header and the tab bar. For
    // example, if those add up to 150, a 667-point screen gives each list 517.
    const double height = screenHeight() - kAroundTables;
    buildHeader(width);

    // Placed just below the header. It is one page per list, and with scrolling off only
    // setContentOffset from the header buttons changes the page.
    scrollview = ui::ScrollView::create({0, kHeaderHeight, width, height});
    scrollview->setName("scrollview");
    scrollview->setContentSize({2 * width, height});
    scrollview->setBounces(false);
    scrollview->setScrollEnabled(false);
    scrollview->setBackgroundColor(gfx::Color::orange());
    view()->addSubview(scrollview);

    makeLists(width, height);
}

void ConferenceVC::buildHeader(double width)
{
    auto header = ui::View::create({0, 0, width, kHeaderHeight});
    header->setBackgroundColor(gfx::Color::white());
    // Each button is half the width less half a point, which leaves a 1-point gap at the centre
    // for the divider. With width 375 they span 0 to 187 and 188 to 375.
    unfinished = meetingsLook::switchButton({0, 0, width / 2 - 0.5, kHeaderHeight}, kUnfinishedTitle, true);
    unfinished->addTarget(fnd::weakRef(this), &ConferenceVC::unfinishStaute);
    end = meetingsLook::switchButton({width / 2 + 0.5, 0, width / 2 - 0.5, kHeaderHeight}, kEndedTitle, false);
    end->addTarget(fnd::weakRef(this), &ConferenceVC::endStaute);
    auto divider = ui::View::create({0, 0, 1, 20});
    divider->setBackgroundColor(HouseColors::line);
    divider->setCenter({width / 2, kHeaderHeight / 2});
    header->addSubview(unfinished);
    header->addSubview(divider);
    header->addSubview(end);
    view()->addSubview(header);
}

void ConferenceVC::makeLists(double width, double height)
{
    // Made before the lists because the cell set-up closures below hand it to the card buttons.
    m_rowActions = MeetingRowActions::create(*this, &MeetingCardCell::meetingOf);
    // The cell closures hold the screen weakly, so cells owned by its lists do not keep it alive.
    // If the screen is gone, wireCard is skipped.
    auto self = fnd::weakRef(this);
    m_firstList = makeMeetingList(*this, *scrollview, MeetingListFilter::investorUnfinished(), {0, 0, width, height},
        meetingCells<touzhirenUnfinishCell>([self](touzhirenUnfinishCell& cell) {
            cell.cancleMeeting->addTarget(self, &ConferenceVC::canclemeeting);
            if (auto screen = self.lock())
                screen->wireCard(cell);
        }));
    // The ended list fills the second page at x = width, and it is the only list given a swipe
    // handler.
    m_secondList = makeMeetingList(*this, *scrollview, MeetingListFilter::investorEnded(), {width, 0, width, height},
        meetingCells<touzhirenendMeetingCell>([self](touzhirenendMeetingCell& cell) {
            cell.fankui->addTarget(self, &ConferenceVC::fankui);
            if (auto screen = self.lock())
                screen->wireCard(cell);
        }),
        fnd::weakMethod(this, &ConferenceVC::swipedAway));
    tableView = m_firstList->tablePointer();
    sectableview = m_secondList->tablePointer();
    sectableview->setName("sectableview");
}

void ConferenceVC::wireCard(MeetingCardCell& card)
{
    // Buttons receive a weak_ptr, so the cards never own the row actions.
    std::weak_ptr<MeetingRowActions> actions = m_rowActions;
    card.selectMap->addTarget(actions, &MeetingRowActions::showPlace);
    card.faphone->addTarget(actions, &MeetingRowActions::callAdviser);
    card.projectPhone->addTarget(actions, &MeetingRowActions::callProjectSide);
    // A tap on the project name goes to cha, which finds the meeting from the tapped view.
    card.name->addGestureRecognizer(ui::TapGestureRecognizer::create(fnd::weakRef(this), &ConferenceVC::cha));
}

void ConferenceVC::viewWillAppear(bool)
{
    paintNavigationBar(navigationController());
    // Both lists reload on every appearance, not just the visible one, so either page is fresh
    // when the header switches to it.
    m_firstList->list().beginRefreshing();
    m_secondList->list().beginRefreshing();
}

void ConferenceVC::unfinishStaute(CustomButton&)
{
    // Switching changes only the buttons' chosen state and the page offset; neither list reloads.
    meetingsLook::showChosen(*unfinished, true);
    meetingsLook::showChosen(*end, false);
    scrollview->setContentOffset({0, 0});
}

void ConferenceVC::endStaute(CustomButton&)
{
    meetingsLook::showChosen(*unfinished, false);
    meetingsLook::showChosen(*end, true);
    // An offset of one screen width shows the ended list, which makeLists placed at x = width.
    scrollview->setContentOffset({screenWidth(), 0});
}

void ConferenceVC::conanct()
{
    openMeetingServiceChat(*this, true);
}

void ConferenceVC::cha(ui::TapGestureRecognizer& recognizer)
{
    ui::View* name = recognizer.view();
    // If the recognizer has no view, or the cell has no meeting, the tap does nothing.
    std::shared_ptr<meetingLIstMd> meeting = name ? MeetingCardCell::meetingOf(*name) : nullptr;
    if (meeting)
        openConferenceProjectDetail(*this, meetingLIstMd::text(meeting->projectId));
}

void ConferenceVC::canclemeeting(CustomButton& sender)
{
    // The row leaves only when the server has cancelled the meeting; a
    // refusal shows its message and keeps the row.
    m_rowActions->askThenChange(sender, {"确认取消会议", "确认", true}, &cancelMeeting,
                                [this](const std::string& meetingId) {
                                    // After a successful cancel, the row leaves the unfinished
                                    // list and the ended list begins a refresh.
                                    m_firstList->removeId(meetingId);
                                    m_secondList->list().beginRefreshing();
                                });
}

void ConferenceVC::fankui(CustomButton& sender)
{
    std::shared_ptr<meetingLIstMd> meeting = MeetingCardCell::meetingOf(sender);
    ui::NavigationController* navigation = navigationController();
    // Without a meeting behind the button or a navigation controller, no editor opens.
    if (!meeting || !navigation)
        return;
    auto editor = changeAddressVC::create();
    // The closure captures only the meeting id, not the meeting or this screen. It sends the
    // editor's remark and choice to the server and passes the server's reply to the editor's
    // completion.
    editor->pjblock = [id = meetingLIstMd::text(meeting->myid)](const std::string& remark, int32_t choice,
                                                                replyBlock completion) {
        ZVUser::updateMeetingWithId(id, choice, remark, std::move(completion));
    };
    navigation->push(editor, true);
}

void ConferenceVC::swipedAway(const std::shared_ptr<meetingLIstMd>& meeting)
{
    // Uses change rather than askThenChange, so no confirmation text is passed. On success the row
    // is removed from the ended list only.
    m_rowActions->change(meeting, &deleteMeeting,
                         [this](const std::string& meetingId) { m_secondList->removeId(meetingId); });
}
