/*
 * Shows either the followed or the collected project list, chosen by `number`, through one list
 * table. viewDidLoad configures the table and loads the first page. Each appearance refreshes the
 * list if it is outdated and hides the tab bar. A tap opens the details through the shared opener,
 * guarded by m_opening. In the collected list, a swipe sends an un-collect and removes the row
 * once the reply succeeds.
 */
#include "Projects/followProjectVC.h"

#include "Core/BackNavigation.h"
#include "Core/HouseLook.h"
#include "Core/ScreenRequest.h"
#include "Core/ZVUser.h"
#include "Foundation/Memory.h"
#include "Projects/ProjectDetailsOpener.h"
#include "Projects/followProjectCell.h"
#include "Projects/newProjectMd.h"
#include "UI/NavigationController.h"
#include "UI/TabBar.h"
#include "UI/TabBarController.h"

std::shared_ptr<followProjectVC> followProjectVC::create()
{
    return std::shared_ptr<followProjectVC>(new followProjectVC());
}

void followProjectVC::viewDidLoad()
{
    view()->setBackgroundColor(HouseColors::listBackground);
    setNaviBackItem(*this, fnd::weakMethod(this, &followProjectVC::back));
    // `number` is read here once, so changing it after the view loads leaves the table, the empty
    // box and the title as they were.
    const bool followed = isFollowedList();
    m_rows = ListTable<newProjectMd>::create(*this, *view(), {
        .look = {.style = ui::TableViewStyle::Grouped, .separators = true},
        .rules = {.itemsPath = {"data", "projects"}, .loadsFurtherPages = false},
        .send = fnd::weakMethod(this, &followProjectVC::sendList),
        .empty = {.picture = followed ? "我跟进的项目－无" : "我收藏的项目",
                  .text = followed ? "暂无跟进项目" : "您还没有收藏的项目",
                  .textSize = 16,
                  .name = followed ? "backview2" : "backview"},
        .cells = ListCells<newProjectMd>::of<followProjectCell>(
            [](followProjectCell& cell, const auto& md, long) { cell.setMd(md); }),
        .selected = fnd::weakMethod(this, &followProjectVC::open),
        // Only the collected list un-collects by a swipe.
        .swipes = [followed](const newProjectMd&) { return !followed; },
        .swipedAway = fnd::weakMethod(this, &followProjectVC::uncollect),
    });
    m_rows->list().loadFirstPage();
    setTitle(followed ? "我跟进的项目" : "我收藏的项目");
}

ui::View* followProjectVC::emptyBox() const
{
    return m_rows ? m_rows->list().emptyView() : nullptr;
}

// The request's page is ignored: the followed list asks without a page, and the collected list
// always asks for page 1, in line with loadsFurtherPages being false.
void followProjectVC::sendList(const PagedListCore::Request&, replyBlock block)
{
    if (isFollowedList())
        ZVUser::getfollowProjectWithBlock(std::move(block));
    else
        ZVUser::getCollectionquertyWithpageNo(1, std::move(block));
}

void followProjectVC::viewWillAppear(bool)
{
    // This relies on m_rows, which viewDidLoad makes.
    m_rows->list().refreshIfOutdated();
    if (ui::NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(false, false);
    if (ui::TabBarController* tabs = tabBarController())
        tabs->tabBar().setHidden(true);
}

void followProjectVC::back()
{
    leaveForPersonalCentre(*this, true);
}

void followProjectVC::open(const std::shared_ptr<newProjectMd>& md)
{
    ProjectOpening opening;
    opening.projectId = md->myid;
    // The details screen posts "collectSuccess" on an un-collect only when its hand-over carries
    // vc 2.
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

void followProjectVC::uncollect(const std::shared_ptr<newProjectMd>& md)
{
    const std::string projectId = md->myid;
    // "1" asks the server to un-collect, as in projectDetailsVC::collectaction. The row is removed
    // by id only on success; a failing reply leaves it in place.
    ZVUser::collectModifyWithProjectId(projectId, "1", ScreenRequest(*this).onSuccess(
        [this, projectId](const fnd::Value&) { m_rows->removeId(projectId); }));
}
