#include "Projects/followProjectVC.h"

#include "Core/BackNavigation.h"
#include "Core/CustomLabel.h"
#include "Core/ScreenRequest.h"
#include "Core/ScreenSize.h"
#include "Core/ZVUser.h"
#include "Foundation/Memory.h"
#include "Projects/ProjectDetailsOpener.h"
#include "Projects/followProjectCell.h"
#include "Projects/newProjectMd.h"
#include "UI/CellHeight.h"
#include "UI/ImageView.h"
#include "UI/NavigationController.h"
#include "UI/TabBar.h"
#include "UI/TabBarController.h"

namespace {

constexpr gfx::Color kListBackground = gfx::Color::rgb(239, 239, 239);
constexpr double kBoxSize = 150;

} // namespace

std::shared_ptr<followProjectVC> followProjectVC::create()
{
    return std::shared_ptr<followProjectVC>(new followProjectVC());
}

void followProjectVC::viewDidLoad()
{
    view()->setBackgroundColor(kListBackground);
    setNaviBackItem(*this, fnd::weakMethod(this, &followProjectVC::back));
    makeTable();
    m_list->loadFirstPage();
    setTitle(isFollowedList() ? "我跟进的项目" : "我收藏的项目");
}

void followProjectVC::makeTable()
{
    m_tableView = ui::TableView::create({0, 0, screenWidth(), screenHeight() - 64}, ui::TableViewStyle::Grouped);
    m_tableView->setName("tableView");
    m_tableView->setDataSource(fnd::weakRef(this));
    m_tableView->setDelegate(fnd::weakRef(this));
    m_tableView->setTableFooterView(ui::View::create());
    m_tableView->setBackgroundColor(kListBackground);
    view()->addSubview(m_tableView);
    m_list = PagedList<newProjectMd>::create(*this, m_tableView,
                                             {.itemsPath = {"data", "projects"}, .loadsFurtherPages = false},
                                             fnd::weakMethod(this, &followProjectVC::sendList));
    m_list->setEmptyView(makeEmptyView());
}

std::shared_ptr<ui::View> followProjectVC::makeEmptyView() const
{
    const gfx::Rect bounds = m_tableView->bounds();
    auto empty = ui::View::create(bounds);
    auto box = ui::View::create({0, 0, kBoxSize, kBoxSize});
    box->setCenter({screenWidth() / 2, bounds.height() / 2});
    box->setBackgroundColor(kListBackground);
    box->setName(isFollowedList() ? "backview2" : "backview");
    box->addSubview(ui::ImageView::createNamed(isFollowedList() ? "我跟进的项目－无" : "我收藏的项目", {35, 0, 80, 80}));
    auto text = CustomLabel::create({0, 90, kBoxSize, 16});
    text->setFont(gfx::Font::system(16));
    text->setTextColorWithR(153, 153, 153, 1);
    text->setTextAlignment(gfx::TextAlignment::Center);
    text->setText(isFollowedList() ? "暂无跟进项目" : "您还没有收藏的项目");
    box->addSubview(text);
    empty->addSubview(box);
    return empty;
}

ui::View* followProjectVC::emptyBox() const
{
    return m_list ? m_list->emptyView() : nullptr;
}

void followProjectVC::sendList(const PagedListCore::Request&, replyBlock block)
{
    if (isFollowedList())
        ZVUser::getfollowProjectWithBlock(std::move(block));
    else
        ZVUser::getCollectionquertyWithpageNo(1, std::move(block));
}

void followProjectVC::viewWillAppear(bool)
{
    if (ui::NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(false, false);
    if (ui::TabBarController* tabs = tabBarController())
        tabs->tabBar().setHidden(true);
}

void followProjectVC::back()
{
    leaveForPersonalCentre(*this, true);
}

long followProjectVC::numberOfRowsInSection(ui::TableView&, long)
{
    return m_list ? m_list->count() : 0;
}

std::shared_ptr<ui::TableViewCell> followProjectVC::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                         const ui::IndexPath& indexPath)
{
    auto cell = tableView.dequeueReusableCell<followProjectCell>(followProjectCell::kReuseIdentifier);
    cell->setMd(m_list->model(indexPath.row));
    return cell;
}

double followProjectVC::heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath)
{
    std::shared_ptr<newProjectMd> md = m_list->model(indexPath.row);
    return ui::cellHeight<followProjectCell>(tableView, "followProjectCell", screenWidth(),
                                             [md](followProjectCell& cell) { cell.setMd(md); });
}

double followProjectVC::heightForHeaderInSection(ui::TableView&, long)
{
    return 1;
}

void followProjectVC::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath)
{
    std::shared_ptr<newProjectMd> md = m_list->model(indexPath.row);
    if (!md)
        return;
    ProjectOpening opening;
    opening.projectId = md->myid;
    opening.vc = 2;
    // The collected list holds collected projects only; a followed one may not be.
    if (isFollowedList())
        opening.isCollected = [md] { return md->isCollected(); };
    else
        opening.isCollected = [] { return true; };
    // The rows carry no collect control: nothing to show of a new state here.
    opening.collectedChanged = [](bool) {};
    openProjectDetails(*this, std::move(opening), m_opening);
}

bool followProjectVC::canEditRowAtIndexPath(ui::TableView&, const ui::IndexPath&)
{
    return !isFollowedList();
}

void followProjectVC::commitEditingStyle(ui::TableView&, ui::TableViewCellEditingStyle, const ui::IndexPath& indexPath)
{
    std::shared_ptr<newProjectMd> md = m_list->model(indexPath.row);
    if (!md)
        return;
    const std::string projectId = md->myid;
    ZVUser::collectModifyWithProjectId(projectId, "1", ScreenRequest(*this).onSuccess(
        [this, projectId](const fnd::Value&) { m_list->removeId(projectId); }));
}
