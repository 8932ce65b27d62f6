#include "Projects/searchKeyWordVC.h"

#include "Core/CustomLabel.h"
#include "Core/ScreenSize.h"
#include "Core/ZVUser.h"
#include "Foundation/Memory.h"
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
    m_tableView = ui::TableView::create({0, 0, screenWidth(), screenHeight() - 64}, ui::TableViewStyle::Grouped);
    m_tableView->setName("tableView");
    prepareProjectCardTable(*m_tableView);
    m_tableView->setDataSource(fnd::weakRef(this));
    m_tableView->setDelegate(fnd::weakRef(this));
    view()->addSubview(m_tableView);

    std::string searched = keyword;
    m_list = PagedList<newProjectMd>::create(*this, m_tableView, projectListRules(),
        [searched](const PagedListCore::Request& request, replyBlock block) {
            ZVUser::queryProjectWithType("", searched, "", "", "", request.page, std::move(block));
        });
    auto empty = ui::View::create(m_tableView->bounds());
    auto bglable = CustomLabel::create({0, 0, 200, 18});
    bglable->setCenter({screenWidth() / 2, screenHeight() / 2 - 64});
    bglable->setText("抱歉，没有找到相关项目");
    bglable->setFont(gfx::Font::system(16));
    bglable->setTextColorWithR(51, 51, 51, 1);
    bglable->setTextAlignment(gfx::TextAlignment::Center);
    empty->addSubview(bglable);
    m_list->setEmptyView(empty);

    m_rowActions = ProjectRowActions::create(*this, m_tableView, {"对该项目不感兴趣，以后不再推荐", false, true});
    m_rowActions->setList(m_list);
    m_list->loadFirstPage();
}

long searchKeyWordVC::numberOfRowsInSection(ui::TableView&, long)
{
    return m_list ? m_list->count() : 0;
}

std::shared_ptr<ui::TableViewCell> searchKeyWordVC::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                          const ui::IndexPath& indexPath)
{
    return projectCard(tableView, *m_list, indexPath.row, *m_rowActions);
}

double searchKeyWordVC::heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath)
{
    return projectCardHeight(tableView, m_list->model(indexPath.row));
}

double searchKeyWordVC::heightForHeaderInSection(ui::TableView&, long)
{
    return 1;
}
