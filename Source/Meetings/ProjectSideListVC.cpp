#include "Meetings/ProjectSideListVC.h"

#include "Core/CustomButton.h"
#include "Core/ScreenRequest.h"
#include "Core/ScreenSize.h"
#include "Core/ZVUser.h"
#include "Foundation/Log.h"
#include "Foundation/Memory.h"
#include "Meetings/MapLookup.h"
#include "Meetings/MeetingsLook.h"
#include "Meetings/TkrButton.h"
#include "Meetings/firstConCell.h"
#include "Meetings/secondConCell.h"
#include "Meetings/thirdConCell.h"
#include "Meetings/thirdelegate.h"
#include "UI/AlertController.h"
#include "UI/CellHeight.h"

namespace {

// The navigation bar with the status bar (64), the tab's switch bar (40) and
// the tab bar (49), and two points to spare.
constexpr double kAroundList = 155;

template <typename Cell>
ProjectSideListVC::Kind kindOf(const MeetingListFilter& filter, const char* reuseIdentifier, const char* className,
                               bool deletesCancelled)
{
    return {&filter,
            reuseIdentifier,
            [](ui::TableView& table, const std::string& identifier) -> std::shared_ptr<ProjectSideCardCell> {
                return table.dequeueReusableCell<Cell>(identifier);
            },
            [className](ui::TableView& table, const std::shared_ptr<meetingLIstMd>& meeting) {
                return ui::cellHeight<Cell>(table, className, screenWidth(), [&](Cell& cell) { cell.setMd(meeting); });
            },
            deletesCancelled};
}

} // namespace

ProjectSideListVC::Kind ProjectSideListVC::firstConceVc()
{
    return kindOf<firstConCell>(MeetingListFilter::projectNotConfirmed(), "aaaaaa", "firstConCell", false);
}

ProjectSideListVC::Kind ProjectSideListVC::secondConecVc()
{
    return kindOf<secondConCell>(MeetingListFilter::projectConfirmed(), "bbbbbbb", "secondConCell", false);
}

ProjectSideListVC::Kind ProjectSideListVC::thirdConerecVC()
{
    return kindOf<thirdConCell>(MeetingListFilter::projectEnded(), "bbbccccccbbbb", "thirdConCell", true);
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
    const double width = screenWidth();
    const double height = screenHeight() - kAroundList;
    tableView = ui::TableView::create({0, 0, width, height});
    tableView->setName(m_kind.filter->status);
    tableView->setBackgroundColor(meetingsLook::kListGrey);
    tableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView->setShowsVerticalScrollIndicator(false);
    tableView->setDataSource(fnd::weakRef(this));
    tableView->setDelegate(fnd::weakRef(this));
    view()->addSubview(tableView);

    const MeetingListFilter& filter = *m_kind.filter;
    m_list = PagedList<meetingLIstMd>::create(
        *this, tableView,
        {.itemsPath = {"data", "meetings"}, .footerKind = ui::RefreshFooter::Kind::Back, .readsTotalCount = true},
        [&filter](const PagedListCore::Request& request, replyBlock block) {
            filter.requestPage(request.page, std::move(block));
        });
    m_list->setEmptyView(meetingsLook::emptyListView(width, height));
    m_list->beginRefreshing();
}

void ProjectSideListVC::reloadFirstPage()
{
    if (m_list)
        m_list->beginRefreshing();
}

long ProjectSideListVC::numberOfRowsInSection(ui::TableView&, long)
{
    return m_list ? m_list->count() : 0;
}

std::shared_ptr<ui::TableViewCell> ProjectSideListVC::cellForRowAtIndexPath(ui::TableView& table,
                                                                            const ui::IndexPath& indexPath)
{
    std::shared_ptr<ProjectSideCardCell> cell = m_kind.dequeue(table, m_kind.reuseIdentifier);
    cell->setMd(m_list->model(indexPath.row));
    cell->setBackgroundColor(gfx::Color::clear());
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    wire(*cell);
    return cell;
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

double ProjectSideListVC::heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath)
{
    std::shared_ptr<meetingLIstMd> meeting = m_list->model(indexPath.row);
    return meeting ? m_kind.measure(table, meeting) : table.rowHeight();
}

bool ProjectSideListVC::canEditRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath)
{
    std::shared_ptr<meetingLIstMd> meeting = m_list->model(indexPath.row);
    return m_kind.deletesCancelled && meeting && meeting->isCancelled();
}

std::string ProjectSideListVC::titleForDeleteConfirmationButtonForRowAtIndexPath(ui::TableView&,
                                                                                 const ui::IndexPath&)
{
    return "删除会议";
}

void ProjectSideListVC::commitEditingStyle(ui::TableView& table, ui::TableViewCellEditingStyle style,
                                           const ui::IndexPath& indexPath)
{
    if (style != ui::TableViewCellEditingStyle::Delete || !canEditRowAtIndexPath(table, indexPath))
        return;
    // Deleting a cancelled meeting asks nothing: the swipe was the question.
    update(*m_list->model(indexPath.row), [](const std::string& id, const std::string&, replyBlock block) {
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
         ScreenRequest(*this).onSuccess([this, id](const fnd::Value&) { m_list->removeId(id); }));
}
