/*
 * Builds the project side's meeting lists and answers their row buttons. The three Kind factories
 * differ only in the server filter, the cell type and whether cancelled meetings can be swiped
 * away. viewDidLoad turns the Kind into a paged table, hands each cell to wire() once it shows a
 * meeting, and starts the first load. wire() connects the cell's own buttons to this screen's
 * handlers by their RowAction, and its phone and place buttons to the shared MeetingRowActions.
 * Confirm, refuse and cancel ask first and then send the change with the meeting's id and investor
 * id; the change's reply removes the row through removeRow().
 */
#include "Meetings/ProjectSideListVC.h"

#include "Core/CustomButton.h"
#include "Core/HouseLook.h"
#include "Core/ScreenSize.h"
#include "Core/ZVUser.h"
#include "Foundation/Log.h"
#include "Foundation/Memory.h"
#include "Meetings/MapLookup.h"
#include "Meetings/MeetingLists.h"
#include "Meetings/MeetingsLook.h"
#include "Meetings/TkrButton.h"
#include "Meetings/firstConCell.h"
#include "Meetings/secondConCell.h"
#include "Meetings/thirdConCell.h"
#include "Meetings/thirdelegate.h"

namespace {

// A change of the facade that names the meeting and its investor.
using Update = void (*)(const std::string& meetingId, const std::string& investmentUid, replyBlock block);

// Turns a facade call that takes ids into the Change the row actions expect; the meeting's id and
// investor uid are read when the change runs, and missing ones become text through
// meetingLIstMd::text.
MeetingRowActions::Change changeOf(Update update)
{
    return [update](const meetingLIstMd& meeting, replyBlock block) {
        update(meetingLIstMd::text(meeting.myid), meetingLIstMd::text(meeting.investmentUid), std::move(block));
    };
}

// For example, kindOf<thirdConCell>(projectEnded, true) builds thirdConCell rows, passes each the
// given wire, and lets cancelled meetings be swiped away.
template <typename Cell>
ProjectSideListVC::Kind kindOf(const MeetingListFilter& filter, bool deletesCancelled)
{
    return {filter,
            [](ProjectSideListVC::Wire wire) {
                return meetingCells<Cell>(std::move(wire));
            },
            deletesCancelled};
}

} // namespace

ProjectSideListVC::Kind ProjectSideListVC::firstConceVc()
{
    return kindOf<firstConCell>(MeetingListFilter::projectNotConfirmed(), false);
}

ProjectSideListVC::Kind ProjectSideListVC::secondConecVc()
{
    return kindOf<secondConCell>(MeetingListFilter::projectConfirmed(), false);
}

ProjectSideListVC::Kind ProjectSideListVC::thirdConerecVC()
{
    return kindOf<thirdConCell>(MeetingListFilter::projectEnded(), true);
}

std::shared_ptr<ProjectSideListVC> ProjectSideListVC::create(Kind kind)
{
    return std::shared_ptr<ProjectSideListVC>(new ProjectSideListVC(std::move(kind)));
}

ProjectSideListVC::ProjectSideListVC(Kind kind)
    : m_kind(std::move(kind))
{
}

void ProjectSideListVC::viewDidLoad()
{
    view()->setBackgroundColor(gfx::Color::white());
    // The row actions find a tapped button's meeting through ProjectSideCardCell::meetingOf and
    // open places through an HTTP map lookup.
    m_rowActions = MeetingRowActions::create(*this, &ProjectSideCardCell::meetingOf,
                                             std::make_shared<HttpMapLookup>(HttpMapLookup::ReplyLog::Written));
    // The table fills the view except for meetingsLook::kAroundSwitchedList. wire and
    // deleteCancelled are bound through weakMethod, and a list that deletes nothing gets an empty
    // function instead of deleteCancelled.
    m_rows = makeMeetingList(*this, *view(), m_kind.filter, {0, 0, screenWidth(), screenHeight() - meetingsLook::kAroundSwitchedList},
                             m_kind.cells(fnd::weakMethod(this, &ProjectSideListVC::wire)),
                             m_kind.deletesCancelled ? fnd::weakMethod(this, &ProjectSideListVC::deleteCancelled)
                                                     : std::function<void(const std::shared_ptr<meetingLIstMd>&)> {});
    tableView = m_rows->tablePointer();
    // The table is named after the filter's status, which tells the three lists' tables apart.
    tableView->setName(m_kind.filter.status);
    m_rows->list().beginRefreshing();
}

void ProjectSideListVC::viewWillAppear(bool)
{
    m_rows->list().refreshIfOutdated();
}

void ProjectSideListVC::reloadFirstPage()
{
    // Before the view loads, m_rows is null and the call does nothing; viewDidLoad then starts the
    // first load itself.
    if (m_rows)
        m_rows->list().beginRefreshing();
}

void ProjectSideListVC::wire(ProjectSideCardCell& cell)
{
    using Action = ProjectSideCardCell::RowAction;
    auto self = fnd::weakRef(this);
    // Each cell type lists only its own buttons, so a cell wires just the actions it offers.
    for (const auto& [button, action] : cell.rowActions()) {
        switch (action) {
        case Action::Confirm: button->addTarget(self, &ProjectSideListVC::sureMeetingaction); break;
        case Action::Refuse: button->addTarget(self, &ProjectSideListVC::jujueMeetingaction); break;
        case Action::Cancel: button->addTarget(self, &ProjectSideListVC::quxiao); break;
        case Action::Remark: button->addTarget(self, &ProjectSideListVC::beizhuac); break;
        }
    }
    // The map and phone buttons target the shared row actions through a weak pointer, not this
    // screen.
    std::weak_ptr<MeetingRowActions> actions = m_rowActions;
    cell.mapLabel->addTarget(actions, &MeetingRowActions::showPlace);
    cell.investmentPhone->addTarget(actions, &MeetingRowActions::callInvestor);
    cell.faphone->addTarget(actions, &MeetingRowActions::callAdviser);
}

void ProjectSideListVC::deleteCancelled(const std::shared_ptr<meetingLIstMd>& meeting)
{
    // Deleting a cancelled meeting asks nothing: the swipe was the question.
    m_rowActions->change(meeting, [](const meetingLIstMd& cancelled, replyBlock block) {
        ZVUser::deleteProjectWithId(meetingLIstMd::text(cancelled.myid), std::move(block));
    }, removeRow());
}

void ProjectSideListVC::sureMeetingaction(CustomButton& sender)
{
    m_rowActions->askThenChange(sender, {"是否确认会议", "确定"}, changeOf(&ZVUser::projectMakeSureProjectWithId),
                                removeRow());
}

void ProjectSideListVC::jujueMeetingaction(CustomButton& sender)
{
    m_rowActions->askThenChange(sender, {"是否取消会议", "确定"}, changeOf(&ZVUser::projectUserCancelMeetingWithId),
                                removeRow());
}

void ProjectSideListVC::quxiao(CustomButton& sender)
{
    // Cancelling a confirmed meeting asks the same question and makes the same server call as
    // refusing one.
    jujueMeetingaction(sender);
}

// The row to remove is found by the meeting's id rather than by position, so rows that moved while
// the request ran do not matter.
MeetingRowActions::Made ProjectSideListVC::removeRow()
{
    // Runs inside the request, which holds this screen.
    return [this](const std::string& meetingId) { m_rows->removeId(meetingId); };
}

void ProjectSideListVC::beizhuac(CustomButton& sender)
{
    // A button that lies outside any card gives no meeting, and the tap is ignored.
    std::shared_ptr<meetingLIstMd> meeting = ProjectSideCardCell::meetingOf(sender);
    if (!meeting)
        return;
    // A remark on no meeting could never be sent.
    if (meetingLIstMd::text(meeting->myid).empty()) {
        fnd::log("ended meetings: a meeting without \"id\" takes no remark");
        return;
    }
    // The remark editor opens through the weak tab delegate; with no tab, the tap ends here.
    if (std::shared_ptr<thirdelegate> tab = delegate.lock())
        tab->thirdelegewithid(meetingLIstMd::text(meeting->myid));
}
