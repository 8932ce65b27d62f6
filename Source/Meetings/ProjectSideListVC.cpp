#include "Meetings/ProjectSideListVC.h"

#include "Core/CustomButton.h"
#include "Core/HouseLook.h"
#include "Core/ScreenRequest.h"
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
#include "UI/AlertController.h"

namespace {

// The navigation bar with the status bar, the tab's switch bar and the tab
// bar, and two points to spare.
constexpr double kAroundList =
    HouseMeasures::navigationBarBottom + HouseMeasures::switchBarHeight + HouseMeasures::tabBarHeight + 2;

template <typename Cell>
ProjectSideListVC::Kind kindOf(const MeetingListFilter& filter, bool deletesCancelled)
{
    return {&filter,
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
    , m_place(std::make_shared<HttpMapLookup>(HttpMapLookup::ReplyLog::Written))
{
}

void ProjectSideListVC::viewDidLoad()
{
    view()->setBackgroundColor(gfx::Color::white());
    m_rows = makeMeetingList(*this, *view(), *m_kind.filter, {0, 0, screenWidth(), screenHeight() - kAroundList},
                             m_kind.cells(fnd::weakMethod(this, &ProjectSideListVC::wire)),
                             m_kind.deletesCancelled ? fnd::weakMethod(this, &ProjectSideListVC::deleteCancelled)
                                                     : std::function<void(const std::shared_ptr<meetingLIstMd>&)> {});
    tableView = m_rows->tablePointer();
    tableView->setName(m_kind.filter->status);
    m_rows->list().beginRefreshing();
}

void ProjectSideListVC::reloadFirstPage()
{
    if (m_rows)
        m_rows->list().beginRefreshing();
}

void ProjectSideListVC::wire(ProjectSideCardCell& cell)
{
    using Action = ProjectSideCardCell::RowAction;
    auto self = fnd::weakRef(this);
    for (const auto& [button, action] : cell.rowActions()) {
        switch (action) {
        case Action::Confirm: button->addTarget(self, &ProjectSideListVC::sureMeetingaction); break;
        case Action::Refuse: button->addTarget(self, &ProjectSideListVC::jujueMeetingaction); break;
        case Action::Cancel: button->addTarget(self, &ProjectSideListVC::quxiao); break;
        case Action::Remark: button->addTarget(self, &ProjectSideListVC::beizhuac); break;
        }
    }
    cell.mapLabel->addTarget(self, &ProjectSideListVC::seletMap);
    cell.investmentPhone->addTarget(self, &ProjectSideListVC::investmentPhoneacion);
    cell.faphone->addTarget(self, &ProjectSideListVC::faphoneaction);
}

void ProjectSideListVC::deleteCancelled(const std::shared_ptr<meetingLIstMd>& meeting)
{
    // Deleting a cancelled meeting asks nothing: the swipe was the question.
    update(*meeting, [](const std::string& id, const std::string&, replyBlock block) {
        ZVUser::deleteProjectWithId(id, std::move(block));
    });
}

void ProjectSideListVC::sureMeetingaction(CustomButton& sender)
{
    askThenUpdate(sender, "是否确认会议", &ZVUser::projectMakeSureProjectWithId);
}

void ProjectSideListVC::jujueMeetingaction(CustomButton& sender)
{
    askThenUpdate(sender, "是否取消会议", &ZVUser::projectUserCancelMeetingWithId);
}

void ProjectSideListVC::quxiao(CustomButton& sender)
{
    askThenUpdate(sender, "是否取消会议", &ZVUser::projectUserCancelMeetingWithId);
}

void ProjectSideListVC::beizhuac(CustomButton& sender)
{
    std::shared_ptr<meetingLIstMd> meeting = ProjectSideCardCell::meetingOf(sender);
    if (!meeting)
        return;
    // A remark on no meeting could never be sent.
    if (meetingLIstMd::text(meeting->myid).empty()) {
        fnd::log("ended meetings: a meeting without \"id\" takes no remark");
        return;
    }
    if (std::shared_ptr<thirdelegate> tab = delegate.lock())
        tab->thirdelegewithid(meetingLIstMd::text(meeting->myid));
}

void ProjectSideListVC::seletMap(ui::Button& sender)
{
    if (std::shared_ptr<meetingLIstMd> meeting = ProjectSideCardCell::meetingOf(sender))
        m_place.show(*this, *meeting);
}

void ProjectSideListVC::investmentPhoneacion(CustomButton& sender)
{
    if (std::shared_ptr<meetingLIstMd> meeting = ProjectSideCardCell::meetingOf(sender))
        askToCall(*this, meeting->investmentPhone);
}

void ProjectSideListVC::faphoneaction(CustomButton& sender)
{
    if (std::shared_ptr<meetingLIstMd> meeting = ProjectSideCardCell::meetingOf(sender))
        askToCall(*this, meeting->faPhone);
}

void ProjectSideListVC::askThenUpdate(const ui::View& sender, const char* question, Update send)
{
    std::shared_ptr<meetingLIstMd> meeting = ProjectSideCardCell::meetingOf(sender);
    if (!meeting)
        return;
    auto alert = ui::AlertController::create("提示", question);
    alert->addAction({"确定", ui::AlertActionStyle::Default,
                      [weak = fnd::weakRef(this), meeting, send](const ui::AlertAction&) {
                          if (auto self = weak.lock())
                              self->update(*meeting, send);
                      }});
    alert->addAction({"取消", ui::AlertActionStyle::Cancel, {}});
    present(alert, true);
}

void ProjectSideListVC::update(const meetingLIstMd& meeting, Update send)
{
    // The reply removes its own meeting, wherever a reload has moved it since.
    const std::string id = meetingLIstMd::text(meeting.myid);
    send(id, meetingLIstMd::text(meeting.investmentUid),
         ScreenRequest(*this).onSuccess([this, id](const fnd::Value&) { m_rows->removeId(id); }));
}
