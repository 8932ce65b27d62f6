/*
 * Builds the keyword's result list when the view loads and loads its first page straight away.
 */
#include "Projects/searchKeyWordVC.h"

#include "Core/HouseLook.h"
#include "Core/ZVUser.h"
#include "Projects/ProjectCards.h"
#include "Projects/ProjectRowActions.h"
#include "Projects/newProjectMd.h"

std::shared_ptr<searchKeyWordVC> searchKeyWordVC::create()
{
    return std::shared_ptr<searchKeyWordVC>(new searchKeyWordVC());
}

void searchKeyWordVC::viewDidLoad()
{
    setTitle(keyword);
    setEdgesForExtendedLayout(ui::RectEdgeNone);
    view()->setBackgroundColor(gfx::Color::white());
    m_rowActions = ProjectRowActions::create(*this, {"对该项目不感兴趣，以后不再推荐", false, true});
    m_rows = makeProjectCardList(*this, {
        .send = [searched = keyword](const PagedListCore::Request& request, replyBlock block) {
            ZVUser::queryProjectWithType("", searched, "", "", "", request.page, std::move(block));
        },
        .empty = {.text = "抱歉，没有找到相关项目", .textSize = 16, .textColor = HouseColors::text},
    }, *m_rowActions);
    m_rows->list().loadFirstPage();
}

void searchKeyWordVC::viewWillAppear(bool)
{
    // Later appearances refresh only if the list counts itself outdated.
    m_rows->list().refreshIfOutdated();
}
